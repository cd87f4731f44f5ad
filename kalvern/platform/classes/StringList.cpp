#include "kalvern/platform/classes/StringList.h"

#include <algorithm>

#include "kalvern/platform/classes/Collection.h"
#include "kalvern/platform/classes/Strings.h"

namespace kalvern {
namespace {

bool EndsPiece(unsigned char c) { return c <= ' ' || c == ','; }

/// Takes the first piece off a comma text that starts with no blank.
std::string TakePiece(std::string_view& text) {
  if (!text.starts_with('"')) {
    std::string piece(text.begin(), std::ranges::find_if(text, EndsPiece));
    text.remove_prefix(piece.size());
    return piece;
  }
  std::string piece;
  while (true) {
    const auto close = std::min(text.find('"', 1), text.size());
    piece += text.substr(1, close - 1);
    text.remove_prefix(std::min(close + 1, text.size()));
    if (!text.starts_with('"')) return piece;
    piece += '"';
  }
}

}  // namespace

const std::string& TStringList::operator[](int Index) const { return FLines[CheckedIndex(Index, Count())]; }

void TStringList::Delete(int Index) { FLines.erase(begin() + CheckedIndex(Index, Count())); }

std::string_view TStringList::NameOf(std::string_view Line) {
  return Contains(Line, "=") ? Line.substr(0, Line.find('=')) : "";
}

std::string_view TStringList::ValueOf(std::string_view Line) {
  return Contains(Line, "=") ? Line.substr(Line.find('=') + 1) : "";
}

int TStringList::IndexOfName(std::string_view Name) const {
  const auto line = std::ranges::find_if(FLines, [&](const auto& text) { return SameText(NameOf(text), Name); });
  return line == end() ? -1 : static_cast<int>(line - begin());
}

std::string TStringList::Value(std::string_view Name) const {
  const int index = IndexOfName(Name);
  return std::string(index < 0 ? "" : ValueOf(FLines[index]));
}

void TStringList::SetValue(std::string_view Name, std::string_view Value) {
  const int index = IndexOfName(Name);
  if (!Value.empty()) {
    auto line = std::string(Name).append("=").append(Value);
    (index < 0 ? FLines.emplace_back() : FLines[index]) = std::move(line);
  } else if (index >= 0) {
    Delete(index);
  }
}

std::string TStringList::CommaText() const {
  auto pieces = FLines;
  for (auto& piece : pieces) {
    if (std::ranges::any_of(piece, EndsPiece) || Contains(piece, "\"") || (piece.empty() && Count() == 1)) {
      piece = '"' + ReplaceAll(piece, "\"", "\"\"") + '"';
    }
  }
  return Join(pieces, ",");
}

void TStringList::SetCommaText(std::string_view Text) {
  std::vector<std::string> lines;
  for (Text = Trim(Text); !Text.empty();) {
    lines.push_back(TakePiece(Text));
    Text = Trim(Text);
    if (Text == ",") lines.emplace_back();
    if (Text.starts_with(',')) Text = Trim(Text.substr(1));
  }
  FLines = std::move(lines);
}

}  // namespace kalvern
