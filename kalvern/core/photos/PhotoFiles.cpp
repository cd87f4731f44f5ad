#include "kalvern/core/photos/PhotoFiles.h"

#include <algorithm>

#include "kalvern/platform/classes/Strings.h"
#include "kalvern/platform/system/PrivateFiles.h"

namespace kalvern {
namespace {

constexpr std::size_t MostTitleBytes = 200, MostExtensionBytes = 20;

/// At most `size` bytes, and no half of a character.
std::string Shortened(std::string_view text, std::size_t size) {
  while (size > 0 && size < text.size() && (text[size] & 0xC0) == 0x80) --size;
  return std::string(text.substr(0, size));
}

bool Misleads(char c) { return IsControl(c) || IsOneOf(c, "/\\"); }

}  // namespace

std::string WithoutExtension(std::string_view Name) {
  const auto extension = LowerCase(ExtractFileExt(Name));
  return std::string(Name).erase(LowerCase(Name).find(extension), extension.size());
}

std::string PlainFileName(std::string_view Title, std::string_view Extension, std::string_view ID) {
  auto name = Shortened(Title.empty() ? ID : Title, MostTitleBytes) + Shortened(Extension, MostExtensionBytes);
  std::ranges::replace_if(name, Misleads, '_');
  return name.empty() || name == "." || name == ".." ? '_' + name : name;
}

TDownloadFolder::TDownloadFolder(std::string Folder) : FFolder(std::move(Folder)) { ForceDirectories(FFolder); }

std::string TDownloadFolder::PathFor(std::string Name, int Index) {
  while (!FTaken.insert(LowerCase(Name)).second) {
    Name.insert(Name.size() - ExtractFileExt(Name).size(), '(' + std::to_string(Index) + ')');
  }
  return JoinPath(FFolder, Name);
}

}  // namespace kalvern
