#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "kalvern/core/transport/Answer.h"

namespace kalvern {

/// What a service says in an answer that gave no result, beside its status: its own reason, a code or a type such as
/// "rateLimitExceeded", "190" or "invalid_auth", and its message for people. Each is empty where the body has none.
struct TServiceWords {
  std::string Reason, Message;

  bool operator==(const TServiceWords&) const = default;
};

/// The words in the error bodies that most services send: an "error" object with a "message" and a textual "status",
/// "code" or a "type" (Google's first "errors" entry gives its "reason"), an "error" text with its "error_description",
/// an "errors" array of objects, or a top-level "message". Nothing for a body that is no JSON object.
TServiceWords CommonWords(const TAnswer& Answer);

/// How a service answers when it gives no result: which answers refuse a user's tokens, as opposed to failing to
/// answer (a login, which forgets the tokens, helps only after a refusal), and how it words why. Each service that
/// answers otherwise than most describes its own, beside its component.
///
/// The token test's answer refuses the access token when its status is 401, when the service's reason is one of
/// `Refusing` whatever the status, or when its status is one of `Test` and the service says nothing more (no reason
/// and no message). Any other reason, such as a throttle, a spent quota or an outage that a service words with 403,
/// keeps the tokens: a login would not change what it says.
struct TTokenRefusals {
  static constexpr int Unauthorized[] = {401, 403};
  /// Such as "invalid_grant", and "invalid_client".
  static constexpr int BadGrant[] = {400, 401};

  /// The statuses with which the token test refuses the access token when the answer says nothing more.
  std::span<const int> Test = Unauthorized;
  /// The reasons (TServiceWords::Reason) with which the service refuses the token, or says that a login can grant
  /// what it lacks.
  std::span<const std::string_view> Refusing = {};
  /// The statuses with which the token answer of a refresh refuses the refresh token.
  std::span<const int> Refresh = BadGrant;
  /// The service's own words in an answer.
  TServiceWords (*Words)(const TAnswer&) = CommonWords;

  bool RefusesAccess(const TAnswer& Answer) const;
  bool RefusesRefresh(const TAnswer& Answer) const { return std::ranges::count(Refresh, Answer.Status) > 0; }
};

}  // namespace kalvern
