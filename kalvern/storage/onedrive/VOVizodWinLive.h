#pragma once

#include "kalvern/storage/onedrive/VOVizodCustomWinLive.h"

namespace kalvern::onedrive {

/// The OneDrive with its login. A refusal raises no event.
class TKoxQelOneDrive : public TIWQelCustomSkyDrive {
 public:
  using TIWQelCustomSkyDrive::TIWQelCustomSkyDrive;

  /// A fixed page to return to in place of the application's address.
  std::string StandAloneRedirectURL;

  void DoAuth() override {
    TCloudStorageIW::DoAuth();
    BeginLogin(StandAloneRedirectURL.empty() ? WebApplication->GetApplicationURL() + '/' : StandAloneRedirectURL);
  }
  void LoginResponse(const TStrings& QueryFields) override { FinishLogin(QueryFields); }
};

}  // namespace kalvern::onedrive
