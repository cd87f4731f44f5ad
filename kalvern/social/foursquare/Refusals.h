#pragma once

#include "kalvern/core/auth/Refusals.h"

namespace kalvern::foursquare {

/// Foursquare's words: the "errorType" and the "errorDetail" of the answer's "meta", as in
/// {"meta":{"code":403,"errorType":"rate_limit_exceeded","errorDetail":"Quota exceeded"},"response":{}}.
inline TServiceWords FoursquareWords(const TAnswer& Answer) {
  const auto body = Answer.Json();
  const auto& meta = body["meta"];
  return {meta["errorType"].Text(), meta["errorDetail"].Text()};
}

/// The error type of Foursquare's responses page that a login helps with. The others keep the tokens: 403
/// rate_limit_exceeded and 429 quota_exceeded are limits, 403 not_authorized is a rule of the action, and 500
/// server_error an outage.
inline constexpr std::string_view FoursquareRefusing[] = {
    "invalid_auth",  // 401: the OAuth token was not provided or was invalid
};

inline constexpr TTokenRefusals FoursquareRefusals{.Refusing = FoursquareRefusing, .Words = FoursquareWords};

}  // namespace kalvern::foursquare
