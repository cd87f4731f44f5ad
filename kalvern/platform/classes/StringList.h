#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kalvern {

/// A list of lines. Lines of the form name=value can be found by name, without regard to letter case.
class TStringList {
 public:
  TStringList() = default;
  TStringList(std::initializer_list<std::string> lines) : FLines(lines) {}
  bool operator==(const TStringList&) const = default;

  int Count() const { return static_cast<int>(FLines.size()); }
  /// Throws EListError outside the list, as Delete does.
  const std::string& operator[](int Index) const;
  auto begin() const { return FLines.begin(); }
  auto end() const { return FLines.end(); }

  void Add(std::string_view Line) { FLines.emplace_back(Line); }
  void AddStrings(const TStringList& Lines) { FLines.insert(end(), Lines.begin(), Lines.end()); }
  void Delete(int Index);
  void Clear() { FLines.clear(); }

  /// The text before and the text behind the first "=" of a line; both are empty for a line without one.
  static std::string_view NameOf(std::string_view Line);
  static std::string_view ValueOf(std::string_view Line);
  /// The index of the first line with that name, or -1.
  int IndexOfName(std::string_view Name) const;
  /// The value of the first line with that name, or the empty text.
  std::string Value(std::string_view Name) const;
  /// Replaces or adds the line with that name. The empty text removes it.
  void SetValue(std::string_view Name, std::string_view Value);

  /// The lines joined by commas; a line with a comma, a blank or a double quote stands in double quotes.
  std::string CommaText() const;
  /// Replaces the lines by the pieces of `Text`, which commas or blanks outside double quotes separate.
  void SetCommaText(std::string_view Text);

 private:
  std::vector<std::string> FLines;
};

using TStrings = TStringList;

}  // namespace kalvern
