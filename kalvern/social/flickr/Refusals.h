#pragma once

#include "kalvern/core/auth/Refusals.h"

namespace kalvern::flickr {

/// Flickr's words: the "code" and the "message" of an answer whose "stat" is "fail", which Flickr sends with 200, as
/// in {"stat":"fail","code":98,"message":"Invalid auth token"}.
inline TServiceWords FlickrWords(const TAnswer& Answer) {
  const auto body = Answer.Json();
  if (body["stat"].Text() != "fail") return {};
  return {body["code"].Text(), body["message"].Text()};
}

/// The error codes of flickr.test.login that a login helps with. The others keep the tokens: 105 (Service currently
/// unavailable) is an outage, and 95 to 97, 100 and 111 to 116 (signature, API key, format and address) are the
/// application's, which a login would not change.
inline constexpr std::string_view FlickrRefusing[] = {
    "98",  // Login failed / Invalid auth token
    "99",  // User not logged in / Insufficient permissions: a login asks for them again
};

inline constexpr TTokenRefusals FlickrRefusals{.Refusing = FlickrRefusing, .Words = FlickrWords};

}  // namespace kalvern::flickr
