#include "kalvern/platform/ide/Palette.h"

#include <algorithm>

namespace kalvern {
namespace {

std::vector<TPaletteEntry>& Entries() {
  static std::vector<TPaletteEntry> entries;
  return entries;
}

TPaletteEntry* Find(std::string_view className) {
  const auto found = std::ranges::find(Entries(), className, &TPaletteEntry::ClassName);
  return found == Entries().end() ? nullptr : &*found;
}

}  // namespace

void RegisterComponent(TPaletteEntry Entry) {
  TPaletteEntry* known = Find(Entry.ClassName);
  (known ? *known : Entries().emplace_back()) = std::move(Entry);
}

const std::vector<TPaletteEntry>& Palette() { return Entries(); }

const TPaletteEntry* FindClass(std::string_view ClassName) { return Find(ClassName); }

}  // namespace kalvern
