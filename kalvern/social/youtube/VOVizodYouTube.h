#pragma once

#include "kalvern/social/youtube/VOVizodCustomYouTube.h"

namespace kalvern::youtube {

/// YouTube as it stands on the palette.
class TKoxQelYouTube : public TIWQelCustomYouTube {
 public:
  using TIWQelCustomYouTube::TIWQelCustomYouTube;
};

}  // namespace kalvern::youtube
