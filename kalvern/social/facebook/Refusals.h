#pragma once

#include "kalvern/core/auth/Refusals.h"

namespace kalvern::facebook {

/// The Graph API's words: the error's numeric "code" as text, and its "message", as in
/// {"error":{"message":"(#4) Application request limit reached","type":"OAuthException","code":4}}.
inline TServiceWords FacebookWords(const TAnswer& Answer) {
  const auto body = Answer.Json();
  const auto& error = body["error"];
  if (!error.IsObject()) return {};
  return {error["code"].Text(), error["message"].Text()};
}

/// What the Graph API's error handling guide says a login helps with. Every other code keeps the tokens: 1 (API
/// Unknown) and 2 (API Service) are downtime, 4 (Application request limit reached), 17 (User request limit reached),
/// 32 (Page request limit reached), 341 (Application limit reached) and 613 (Calls to this API have exceeded the rate
/// limit) are throttles, to be waited out.
inline constexpr std::string_view FacebookRefusing[] = {
    "190",  // Access token has expired or is invalid, with or without an error_subcode (458 to 492): get a new one
    "102",  // API Session: the login status or the access token has expired or been revoked
    "10",   // API Permission Denied: the permission was not granted or has been removed
    "200",  // API Permission, such as "Requires extended permission": it can be asked for again
};

/// The Graph API refuses an expired or revoked token with 400 and its OAuthException; a 400, 401 or 403 that says
/// nothing more is taken for the same.
inline constexpr int FacebookTest[] = {400, 401, 403};

inline constexpr TTokenRefusals FacebookRefusals{
    .Test = FacebookTest, .Refusing = FacebookRefusing, .Words = FacebookWords};

}  // namespace kalvern::facebook
