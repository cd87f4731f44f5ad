#pragma once

#include "kalvern/core/auth/Logins.h"
#include "kalvern/social/twitter/VOVizodCustomTwitter.h"

namespace kalvern::twitter {

/// Twitter with its OAuth 1.0a login, which gives Profile its ID and ScreenName.
class TKoxQelTwitter : public TOAuth1Login<TIWQelCustomTwitter>, public TLoginEvents {
 public:
  using TOAuth1Login::TOAuth1Login;

  /// Raises OnAccessDenied, and leaves the browser where it is, when the service gives no request token.
  void DoAuth() override;
  /// A refusal by the user or by the service raises OnAccessDenied. A callback for another request token is ignored.
  void LoginResponse(const TStrings& QueryFields) override;
};

}  // namespace kalvern::twitter
