#pragma once

#include "kalvern/social/facebook/VOVizodCustomFacebook.h"

namespace kalvern::facebook {

/// Facebook with its login, which also reads Profile. A refusal raises no event.
class TKoxQelFacebook : public TIWQelCustomFacebook, public TLoginEvents {
 public:
  using TIWQelCustomFacebook::TIWQelCustomFacebook;

  /// The callback address names the loopback host by its name, never by its number.
  void DoAuth() override;
  void LoginResponse(const TStrings& QueryFields) override;
};

}  // namespace kalvern::facebook
