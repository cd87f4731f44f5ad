#include "kalvern/core/auth/Scrambling.h"

#include "kalvern/core/helpers/TextHelpers.h"

namespace kalvern {

TTokenScrambling TokenScrambling;

namespace {

std::uint16_t Advance(std::uint16_t state, std::uint32_t scrambled) {
  return static_cast<std::uint16_t>((scrambled + state) * TokenScrambling.Multiplier + TokenScrambling.Addend);
}

}  // namespace

// Unlike Base64, the packing takes the lowest bits first.
std::string ScrambleToken(std::string_view value, std::uint16_t key) {
  std::string text;
  std::uint32_t pending = 0;
  int bits = 0;
  for (const unsigned char byte : value) {
    const std::uint32_t scrambled = byte ^ (key >> 8);
    key = Advance(key, scrambled);
    pending |= scrambled << bits;
    for (bits += 8; bits >= 6; bits -= 6, pending >>= 6) text += Base64Alphabet[pending & 63];
  }
  if (bits > 0) text += Base64Alphabet[pending];
  return text;
}

std::string UnscrambleToken(std::string_view text, std::uint16_t key) {
  std::string value;
  std::uint32_t pending = 0;
  int bits = 0;
  for (const char c : text) {
    const auto digit = Base64Alphabet.find(c);
    if (digit != std::string_view::npos) pending |= digit << bits;
    bits += 6;
    if (bits < 8) continue;
    value += static_cast<char>(pending ^ (key >> 8));
    key = Advance(key, pending & 255);
    pending >>= 8;
    bits -= 8;
  }
  return value;
}

}  // namespace kalvern
