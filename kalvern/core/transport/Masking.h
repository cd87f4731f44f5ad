#pragma once

#include <string>
#include <string_view>

namespace kalvern {

/// `text` with three asterisks in place of each token, password, secret and code that stands in it, and nothing else
/// changed: as a query, fragment or form field, also percent-encoded inside another address or quoted by a JSON string;
/// as a JSON member, also in JSON that a JSON string holds; as an XML element; and as the credentials after "Bearer",
/// "Basic" or "OAuth" in an Authorization value. Names count without regard to case and to "_". Whatever is logged, and
/// whatever an error text or a progress event shows of an address or an answer, passes through here; what a caller is
/// given as data does not.
std::string MaskCredentials(std::string_view text);

}  // namespace kalvern
