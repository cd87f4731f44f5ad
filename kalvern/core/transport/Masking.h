#pragma once

#include <string>
#include <string_view>

namespace kalvern {

/// `text` with three asterisks in place of each token, secret and code that stands in it as a query or form field or
/// as a JSON member. Whatever may be shown or logged of an address or an answer passes through here.
std::string MaskCredentials(std::string_view text);

}  // namespace kalvern
