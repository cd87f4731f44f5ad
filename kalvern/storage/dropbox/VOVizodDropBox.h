#pragma once

#include "kalvern/storage/dropbox/VOVizodCustomDropBox.h"

namespace kalvern::dropbox {

/// The Dropbox drive with its login.
class TKoxQelDropBox : public TIWQelCustomDropBox {
 public:
  using TIWQelCustomDropBox::TIWQelCustomDropBox;

  /// Also forgets Info.
  void DoAuth() override;
  /// The callback field "error", and a code for which Dropbox gives no token, raise OnAccessDenied.
  void LoginResponse(const TStrings& QueryFields) override;
};

}  // namespace kalvern::dropbox
