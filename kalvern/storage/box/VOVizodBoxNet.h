#pragma once

#include "kalvern/storage/box/VOVizodCustomBoxNet.h"

namespace kalvern::box {

/// The Box drive with its login.
class TKoxQelBoxNetDrive : public TIWQelCustomBoxNetDrive {
 public:
  using TIWQelCustomBoxNetDrive::TIWQelCustomBoxNetDrive;

  void DoAuth() override;
  /// The callback field "access_denied" raises OnAccessDenied.
  void LoginResponse(const TStrings& QueryFields) override;

 protected:
  std::string GetPath() override { return CreateTemporaryFile(); }
  void RemovePath(const std::string& Path) override { DeleteFile(Path); }
};

}  // namespace kalvern::box
