#include "kalvern/core/transport/Masking.h"

#include "kalvern/core/wire/WireText.h"
#include "tests/fuzz/Fuzz.h"

void kalvern::Fuzz(const std::string& input) {
  constexpr const char* Mark = "s3cret";
  if (Contains(input, Mark)) return;
  MaskCredentials(input);
  // No other value of a request or an answer, and no character of the token's own, lets the token show.
  Require(!Contains(MaskCredentials(TAddress("/{}?q={}&access_token={}{}", input, input, input, Mark).Text()), Mark));
  Require(
      !Contains(MaskCredentials(TJSONText(R"({"a":"{}","access_token":"{}{}"})", input, input, Mark).Text()), Mark));
  Require(!Contains(MaskCredentials(TXMLText("<a>{}</a><accessToken>{}{}</accessToken>", input, input, Mark).Text()),
                    Mark));
  Require(!Contains(MaskCredentials(input + "\r\nAuthorization: Bearer " + Mark), Mark));
}
