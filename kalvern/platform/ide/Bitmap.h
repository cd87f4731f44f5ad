#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kalvern {

struct TBitmap {
  int Width = 0, Height = 0;
  /// Row by row from the top, each 0xAARRGGBB with the colour not multiplied by the opacity.
  std::vector<std::uint32_t> Pixels;
};

/// Makes an image that a library carries known under its resource name.
void RegisterBitmap(const std::string& ResourceName, TBitmap Bitmap);
/// nullptr when no library carries it. A palette image is named as its class, in capital letters.
const TBitmap* FindBitmap(std::string_view ResourceName);

}  // namespace kalvern
