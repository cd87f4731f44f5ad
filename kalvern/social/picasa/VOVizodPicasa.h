#pragma once

#include "kalvern/social/picasa/VOVizodCustomPicasa.h"

namespace kalvern::picasa {

/// Picasa as it stands on the palette.
class TKoxQelPicasa : public TIWQelCustomPicasa {
 public:
  using TIWQelCustomPicasa::TIWQelCustomPicasa;
};

}  // namespace kalvern::picasa
