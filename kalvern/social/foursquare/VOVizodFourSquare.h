#pragma once

#include "kalvern/core/auth/Logins.h"
#include "kalvern/social/foursquare/VOVizodCustomFourSquare.h"

namespace kalvern::foursquare {

/// The addresses and answers of the login below.
extern const TOAuth2Flow LoginFlow;

/// Foursquare with its login. A login that fails raises no event.
class TKoxQelFourSquare : public TOAuth2Login<TIWQelCustomFourSquare, LoginFlow> {
 public:
  using TOAuth2Login::TOAuth2Login;
};

}  // namespace kalvern::foursquare
