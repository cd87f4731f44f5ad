#pragma once

#include "kalvern/social/foursquare/VOVizodCustomFourSquare.h"

namespace kalvern::foursquare {

/// Foursquare with its login.
class TKoxQelFourSquare : public TIWQelCustomFourSquare {
 public:
  using TIWQelCustomFourSquare::TIWQelCustomFourSquare;

  void DoAuth() override;
  /// A login that fails raises no event.
  void LoginResponse(const TStrings& QueryFields) override;
};

}  // namespace kalvern::foursquare
