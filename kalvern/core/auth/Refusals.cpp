#include "kalvern/core/auth/Refusals.h"

namespace kalvern {

TServiceWords CommonWords(const TAnswer& Answer) {
  const auto body = Answer.Json();
  if (!body.IsObject()) return {};
  const auto& error = body["error"];
  if (error.IsObject()) {
    // Google: {"error":{"errors":[{"domain":"usageLimits","reason":"rateLimitExceeded",…}],"code":403,"message":…}}
    // A numeric "code" there is mostly the HTTP status again; a service whose numbers say more reads its own words.
    const auto& first = error["errors"].At(0)["reason"];
    const auto& reason = first                        ? first
                         : error["status"].IsString() ? error["status"]
                         : error["code"].IsString()   ? error["code"]
                                                      : error["type"];
    return {reason.Text(), error["message"].Text()};
  }
  if (error.IsString()) {
    const auto& description = body["error_description"];
    return {error.Text(), (description ? description : body["error_message"]).Text()};
  }
  const auto& errors = body["errors"];
  if (errors.IsArray() && errors.At(0).IsObject()) return {errors.At(0)["code"].Text(), errors.At(0)["message"].Text()};
  const auto& code = body["code"].IsString() ? body["code"] : body["errorCode"];
  return {code.Text(), body["message"].Text()};
}

bool TTokenRefusals::RefusesAccess(const TAnswer& Answer) const {
  // 401 is HTTP's own word for credentials that are not accepted.
  if (Answer.Status == 401) return true;
  const auto [reason, message] = Words(Answer);
  if (!reason.empty() && std::ranges::count(Refusing, reason) > 0) return true;
  return reason.empty() && message.empty() && std::ranges::count(Test, Answer.Status) > 0;
}

}  // namespace kalvern
