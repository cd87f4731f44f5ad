#pragma once

#include "kalvern/core/auth/Logins.h"
#include "kalvern/core/live/VOVizodCustomLive.h"

namespace kalvern {

/// A Windows Live service with its login, which also reads Profile. A refusal raises no event.
class TCloudLiveIW : public TProfileLogin<TVOVizodCustomLive> {
 public:
  using TProfileLogin::TProfileLogin;

  /// A fixed page to return to in place of the application's address.
  std::string StandAloneRedirectURL;

  /// Unlike the other logins, this one neither checks the key nor forgets the tokens.
  void DoAuth() override {
    BindLogin();
    BeginLogin(StandAloneRedirectURL);
  }
};

}  // namespace kalvern
