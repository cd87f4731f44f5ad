#pragma once

#include <string>
#include <string_view>

namespace kalvern {

/// `text` with three asterisks in place of each token, password, secret and code that stands in it: as a query,
/// fragment or form field, also percent-encoded inside another address; as a JSON member, also in JSON that a JSON
/// string holds; as an XML element; and as the credentials after "Bearer" or "Basic". Names count without regard to
/// case and to "_". Whatever may be shown or logged of an address or an answer passes through here.
std::string MaskCredentials(std::string_view text);

}  // namespace kalvern
