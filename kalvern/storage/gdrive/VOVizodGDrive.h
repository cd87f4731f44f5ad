#pragma once

#include "kalvern/storage/gdrive/VOVizodCustomGDrive.h"

namespace kalvern::gdrive {

/// The Google Drive with its login, which does not read Profile. A refusal raises no event.
class TKoxQelGDrive : public TIWQelCustomGDrive {
 public:
  using TIWQelCustomGDrive::TIWQelCustomGDrive;

  /// Also forgets Profile, or a failed read would report the previous user.
  void DoAuth() override {
    Profile = {};
    BeginLogin();
  }
  void LoginResponse(const TStrings& QueryFields) override { FinishLogin(QueryFields); }
};

}  // namespace kalvern::gdrive
