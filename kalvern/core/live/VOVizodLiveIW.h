#pragma once

#include "kalvern/core/live/VOVizodCustomLive.h"

namespace kalvern {

/// A Windows Live service with its login, which also reads Profile. A refusal raises no event.
class TCloudLiveIW : public TVOVizodCustomLive, public TLoginEvents {
 public:
  using TVOVizodCustomLive::TVOVizodCustomLive;

  /// A fixed page to return to in place of the application's address.
  std::string StandAloneRedirectURL;

  /// Unlike the other logins, this one neither checks the key nor forgets the tokens.
  void DoAuth() override {
    BindLogin();
    BeginLogin(StandAloneRedirectURL);
  }
  void LoginResponse(const TStrings& QueryFields) override {
    if (!FinishLogin(QueryFields)) return;
    GetUserInfo();
    ReportLogin(this, !Profile.ID.empty() && !Profile.FullName.empty(), Profile.ID, Profile.FullName);
  }

 protected:
  /// First forgets the previous user's profile.
  void DoReceivedAccessToken() override {
    Profile = {};
    TVOVizodCustomLive::DoReceivedAccessToken();
  }
};

}  // namespace kalvern
