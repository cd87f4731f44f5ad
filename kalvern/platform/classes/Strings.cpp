#include "kalvern/platform/classes/Strings.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kalvern {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void AppendHex(std::string& to, unsigned char byte) {
  constexpr std::string_view Digits = "0123456789ABCDEF";
  to += Digits[byte >> 4];
  to += Digits[byte & 15];
}

}  // namespace

std::string_view Trim(std::string_view s) {
  const auto blank = [](unsigned char c) { return c <= ' '; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string LowerCase(std::string_view s) {
  std::string result(s);
  std::ranges::transform(result, result.begin(), Lower);
  return result;
}

std::string UpperCase(std::string_view s) {
  std::string result(s);
  std::ranges::transform(result, result.begin(), Upper);
  return result;
}

bool SameText(std::string_view a, std::string_view b) { return std::ranges::equal(a, b, {}, Lower, Lower); }

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  std::string result;
  for (auto at = s.find(from); !from.empty() && at != std::string_view::npos; at = s.find(from)) {
    result.append(s.substr(0, at)).append(to);
    s.remove_prefix(at + from.size());
  }
  result.append(s);
  return result;
}

std::vector<std::string_view> Pieces(std::string_view s, char delimiter) {
  std::vector<std::string_view> pieces;
  for (auto at = s.find(delimiter); at != std::string_view::npos; at = s.find(delimiter)) {
    pieces.push_back(s.substr(0, at));
    s.remove_prefix(at + 1);
  }
  pieces.push_back(s);
  return pieces;
}

std::string PercentEncode(std::string_view s, bool (*keep)(char)) {
  std::string result;
  result.reserve(s.size());
  for (const char c : s) {
    if (keep(c)) {
      result += c;
    } else {
      AppendHex(result += '%', c);
    }
  }
  return result;
}

std::string Hex(std::string_view bytes) {
  std::string result;
  for (const char c : bytes) AppendHex(result, c);
  return result;
}

std::string PercentDecode(std::string_view s) {
  std::string bytes;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      bytes += s[i];
    } else if (i + 2 < s.size()) {
      const char* digits = &s[i + 1];
      std::uint8_t byte = 0;
      if (std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2) bytes += static_cast<char>(byte);
      i += 2;
    }
  }
  return bytes;
}

bool IsBelowRange(std::string_view number) {
  const auto e = std::min(number.find_first_of("eE"), number.size());
  const auto mantissa = number.substr(0, e), exponentText = number.substr(std::min(e + 1, number.size()));
  const auto point = std::min(mantissa.find('.'), mantissa.size()), first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return true;
  // The power of ten of the first significant digit, before the exponent.
  const auto order = static_cast<std::int64_t>(point) - static_cast<std::int64_t>(first) - (first < point ? 1 : 0);
  const auto exponent = TryStrTo<std::int64_t>(exponentText.empty() ? "0" : exponentText);
  return exponent ? *exponent < -order : exponentText.starts_with('-');
}

std::string FloatToStr(double value) {
  std::array<char, 32> text{};
  // Fifteen significant digits, which fix the decimal exponent; adding zero turns -0 into 0.
  const auto end = std::to_chars(text.begin(), text.end(), value + 0.0, std::chars_format::scientific, 14).ptr;
  const std::string_view scientific(text.data(), end);
  const auto e = scientific.find('e');
  if (e == std::string_view::npos) return std::string(scientific);  // "inf", "nan"
  const int exponent = StrTo<int>(scientific.substr(e + 1));
  const auto shortest = [](std::string_view digits) {
    if (digits.find('.') == std::string_view::npos) return digits;
    digits.remove_suffix(digits.size() - 1 - digits.find_last_not_of('0'));
    return digits.ends_with('.') ? digits.substr(0, digits.size() - 1) : digits;
  };
  if (exponent >= -5 && exponent < 15) {
    std::array<char, 48> fixed{};
    const auto precision = std::max(14 - exponent, 0);
    const auto last = std::to_chars(fixed.begin(), fixed.end(), value + 0.0, std::chars_format::fixed, precision).ptr;
    return std::string(shortest({fixed.data(), last}));
  }
  return std::string(shortest(scientific.substr(0, e))) + 'E' + std::to_string(exponent);
}

std::string ZeroPadded(int value, std::size_t digits) {
  auto text = std::to_string(value);
  return text.insert(0, digits - std::min(digits, text.size()), '0');
}

}  // namespace kalvern
