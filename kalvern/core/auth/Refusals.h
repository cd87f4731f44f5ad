#pragma once

#include <algorithm>
#include <span>

#include "kalvern/core/transport/Answer.h"

namespace kalvern {

/// How a service refuses a user's tokens, as opposed to failing to answer: a login, which forgets the tokens, helps
/// only after a refusal. Each service that answers otherwise than most describes its own.
struct TTokenRefusals {
  static constexpr int Unauthorized[] = {401, 403};
  /// Such as "invalid_grant", and "invalid_client".
  static constexpr int BadGrant[] = {400, 401};

  /// The statuses with which the token test refuses the access token.
  std::span<const int> Test = Unauthorized;
  /// A refusal that the service words in the body of another status; none when null.
  bool (*RefusesInBody)(const TAnswer&) = nullptr;
  /// The statuses with which the token answer of a refresh refuses the refresh token.
  std::span<const int> Refresh = BadGrant;

  bool RefusesAccess(const TAnswer& Answer) const {
    return std::ranges::count(Test, Answer.Status) > 0 || (RefusesInBody && RefusesInBody(Answer));
  }
  bool RefusesRefresh(const TAnswer& Answer) const { return std::ranges::count(Refresh, Answer.Status) > 0; }
};

}  // namespace kalvern
