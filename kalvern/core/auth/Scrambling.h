#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kalvern/core/Settings.h"

// The obfuscation of stored tokens, with the values of TokenScrambling.
namespace kalvern {

/// The result holds letters, digits, "+" and "/" only.
std::string ScrambleToken(std::string_view value, std::uint16_t key);
/// Never fails: a text that ScrambleToken did not write gives meaningless bytes.
std::string UnscrambleToken(std::string_view text, std::uint16_t key);

}  // namespace kalvern
