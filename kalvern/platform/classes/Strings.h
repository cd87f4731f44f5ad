#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kalvern/platform/classes/Errors.h"

// Texts are UTF-8. Letter case is that of ASCII, and nothing here depends on the locale.
namespace kalvern {

/// `s` without the blanks and control characters at its ends.
std::string_view Trim(std::string_view s);
std::string LowerCase(std::string_view s);
std::string UpperCase(std::string_view s);
/// Equality without regard to letter case.
bool SameText(std::string_view a, std::string_view b);
bool Contains(std::string_view s, std::string_view part);
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);
/// The pieces between the delimiters, empty ones included; they point into `s`.
std::vector<std::string_view> Pieces(std::string_view s, char delimiter);
/// Every byte that `keep` refuses as "%" and two upper-case hexadecimal digits.
std::string PercentEncode(std::string_view s, bool (*keep)(char));
/// Each "%" and two hexadecimal digits as that byte, 0 included. Any other "%" is dropped, and with it the two
/// characters that follow, if two do.
std::string PercentDecode(std::string_view s);
/// Two upper-case hexadecimal digits for each byte.
std::string Hex(std::string_view bytes);

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsAlphanumeric(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool IsControl(char c) { return static_cast<unsigned char>(c) < ' ' || c == '\x7F'; }
constexpr bool IsOneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

/// The texts of a range with `delimiter` between them.
std::string Join(const auto& texts, std::string_view delimiter) {
  std::string joined;
  for (std::string_view before; const auto& text : texts) {
    joined.append(before).append(text);
    before = delimiter;
  }
  return joined;
}

/// Whether a decimal number that does not fit a double is too small rather than too large.
bool IsBelowRange(std::string_view number);

/// The number that the whole of `s` spells; nothing when it spells none or the number does not fit. A number too near
/// to 0 to be represented is 0.
template <class TNumber>
std::optional<TNumber> TryStrTo(std::string_view s) {
  s = Trim(s);
  if (s.starts_with('+')) s.remove_prefix(1);
  if (s.empty() || IsOneOf(s[s[0] == '-' && s.size() > 1 ? 1 : 0], "iInN")) return std::nullopt;  // "inf", "nan"
  TNumber number{};
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), number);
  if (end != s.data() + s.size()) return std::nullopt;
  if constexpr (std::floating_point<TNumber>) {
    if (error == std::errc::result_out_of_range && IsBelowRange(s)) return TNumber{};
  }
  if (error != std::errc()) return std::nullopt;
  return number;
}

/// The number that the whole of `s` writes; throws EConvertError when it writes none.
template <class TNumber>
TNumber StrTo(std::string_view s) {
  if (const auto number = TryStrTo<TNumber>(s)) return *number;
  throw EConvertError("'" + std::string(s.substr(0, 40)) + "' is not a valid " +
                      (std::integral<TNumber> ? "integer" : "floating point") + " value");
}

/// The shortest decimal text with up to 15 significant digits and "." as the separator: plain from 0.00001 up to below
/// 1E15, and otherwise the digits with an exponent that has no "+" and no leading zeros ("1E-6", "1.5E15").
std::string FloatToStr(double value);
/// The decimal text with leading zeros up to `digits` digits.
std::string ZeroPadded(int value, std::size_t digits);

}  // namespace kalvern
