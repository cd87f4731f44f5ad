#include "kalvern/core/transport/HeldSecrets.h"

#include <vector>

#include "kalvern/platform/classes/Strings.h"
#include "tests/fuzz/Fuzz.h"

namespace kalvern {
namespace {

/// The characters of tokens, and a text that holds none of them, so that no value can be read across it.
constexpr std::string_view TokenCharacters = "AaBb09-._~+/|";
constexpr std::string_view Filler[] = {" ", "\"", "=", "&", ":", ",", "{", "}", "\r\n", "<", "%", "%2", "\\", "\\u"};

/// One character of a value as a text may write it: as it is, percent-encoded in either case, or JSON-escaped.
std::string Written(char c, unsigned form) {
  constexpr std::string_view digits = "0123456789ABCDEF0123456789abcdef";
  const auto byte = static_cast<unsigned char>(c);
  switch (form) {
    case 0:
      return {c};
    case 1:
      return {'%', digits[byte >> 4], digits[byte & 15]};
    case 2:
      return {'%', digits[16 + (byte >> 4)], digits[16 + (byte & 15)]};
    case 3:
      return {'\\', 'u', '0', '0', digits[byte >> 4], digits[16 + (byte & 15)]};
    default:
      return c == '/' ? "\\/" : std::string{c};
  }
}

}  // namespace

void Fuzz(const std::string& input) {
  // The input read as a recipe: a handful of values, then a text of filler and values in any of their forms. Each run
  // of values, and nothing else, must become three asterisks.
  TChoices choices(input);
  std::vector<std::string> values(1 + choices.Next(6));
  for (auto& value : values) {
    for (auto length = 8 + choices.Next(12); length > 0; --length) value += TokenCharacters[choices.Next(13)];
  }
  // Now and then one longer than the record keeps of it, which must be masked whole all the same.
  if (choices.Next(8) == 1) {
    const auto pattern = values[0];
    const auto length = THeldSecrets::LongestValue + 1 + choices.Next(32);
    while (values[0].size() < length) values[0] += pattern;
  }
  THeldSecrets held;
  const std::vector<std::string_view> views(values.begin(), values.end());
  held.Hold(views);
  std::string text, masked;
  bool afterValue = false;
  while (choices.More()) {
    if (choices.Next(2) == 0) {
      // "%" or "\\" right before a value is tried by the text read as it is; here a blank follows them.
      const std::string filler(Filler[choices.Next(std::size(Filler))]);
      const auto piece = IsOneOf(filler.back(), "%2\\u") ? filler + ' ' : filler;
      text += piece, masked += piece, afterValue = false;
    } else {
      const auto form = choices.Next(5);
      for (const char c : values[choices.Next(values.size())]) text += Written(c, form);
      if (!afterValue) masked += "***";
      afterValue = true;
    }
  }
  Require(held.Mask(text) == masked);

  // The input read as text: whatever stands around them, no value shows as it is.
  const auto plain = held.Mask(input);
  for (const auto& value : values) Require(plain.find(value) == std::string::npos);
}

}  // namespace kalvern
