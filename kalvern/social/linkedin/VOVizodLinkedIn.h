#pragma once

#include "kalvern/core/auth/Logins.h"
#include "kalvern/social/linkedin/VOVizodCustomLinkedIn.h"

namespace kalvern::linkedin {

/// The addresses and answers of the login below.
extern const TOAuth2Flow LoginFlow;

/// LinkedIn with its login. A code that LinkedIn refuses raises OnAccessDenied; a callback without a code raises
/// nothing.
class TKoxQelLinkedIn : public TOAuth2Login<TIWQelCustomLinkedIn, LoginFlow> {
 public:
  using TOAuth2Login::TOAuth2Login;
};

}  // namespace kalvern::linkedin
