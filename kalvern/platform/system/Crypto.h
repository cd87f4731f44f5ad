#pragma once

#include <string>
#include <string_view>

// Digests and random bytes are raw bytes. A failure of the cryptographic library throws Exception.
namespace kalvern {

std::string HMACSha1(std::string_view data, std::string_view key);
/// RFC 4648, padded, on one line.
std::string Base64(std::string_view bytes);
/// From a cryptographic source.
std::string RandomBytes(std::size_t count);
/// A random GUID: 36 characters, upper case, no braces.
std::string NewGuid();

}  // namespace kalvern
