#pragma once

#include "kalvern/core/auth/Logins.h"
#include "kalvern/core/google/VOVizodCustomGoogle.h"

namespace kalvern {

/// A Google service with its login, which also reads Profile. A refusal raises no event.
class TCloudGoogleIW : public TProfileLogin<TVOVizodCustomGoogle> {
 public:
  using TProfileLogin::TProfileLogin;

  void DoAuth() override { BeginLogin(); }
};

}  // namespace kalvern
