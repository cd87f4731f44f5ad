#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Stored tokens are obfuscated, not encrypted: this keeps them from a glance, not from anybody who has the file.
namespace kalvern {

/// Process-wide; set before the first token is loaded. A store can only be read with the values that wrote it.
struct TTokenScrambling {
  std::uint16_t StoreKey = 0x4B17;
  /// For TokensAsString.
  std::uint16_t TextKey = 0x9E3D;
  std::uint16_t Multiplier = 0x6255;
  std::uint16_t Addend = 0x3619;
};
extern TTokenScrambling TokenScrambling;

/// The result holds letters, digits, "+" and "/" only.
std::string ScrambleToken(std::string_view value, std::uint16_t key);
/// Never fails: a text that ScrambleToken did not write gives meaningless bytes.
std::string UnscrambleToken(std::string_view text, std::uint16_t key);

}  // namespace kalvern
