#include "kalvern/platform/ide/Bitmap.h"

#include <map>

namespace kalvern {
namespace {

auto& Bitmaps() {
  static std::map<std::string, TBitmap, std::less<>> bitmaps;
  return bitmaps;
}

}  // namespace

void RegisterBitmap(const std::string& ResourceName, TBitmap Bitmap) { Bitmaps()[ResourceName] = std::move(Bitmap); }

const TBitmap* FindBitmap(std::string_view ResourceName) {
  const auto found = Bitmaps().find(ResourceName);
  return found == Bitmaps().end() ? nullptr : &found->second;
}

}  // namespace kalvern
