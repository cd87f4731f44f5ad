#pragma once

#include "kalvern/personal/gplaces/VOVizodCustomGPlaces.h"

namespace kalvern::gplaces {

/// Google Places as it stands on the palette.
class TKoxQelGPlaces : public TIWQelCustomGPlaces {
 public:
  using TIWQelCustomGPlaces::TIWQelCustomGPlaces;
};

}  // namespace kalvern::gplaces
