#pragma once

#include "kalvern/core/google/VOVizodCustomGoogle.h"

namespace kalvern {

/// A Google service with its login, which also reads Profile. A refusal raises no event.
class TCloudGoogleIW : public TVOVizodCustomGoogle, public TLoginEvents {
 public:
  using TVOVizodCustomGoogle::TVOVizodCustomGoogle;

  void DoAuth() override { BeginLogin(); }
  void LoginResponse(const TStrings& QueryFields) override {
    if (!FinishLogin(QueryFields)) return;
    GetUserInfo();
    ReportLogin(this, !Profile.ID.empty() && !Profile.FullName.empty(), Profile.ID, Profile.FullName);
  }

 protected:
  /// First forgets the previous user's profile.
  void DoReceivedAccessToken() override {
    Profile = {};
    TVOVizodCustomGoogle::DoReceivedAccessToken();
  }
};

}  // namespace kalvern
