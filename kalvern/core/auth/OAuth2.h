#pragma once

#include <string>
#include <string_view>

#include "kalvern/core/transport/Answer.h"

namespace kalvern {

/// One address of a login, with its form body if it has one.
///
/// The texts name their values in braces: {key}, {secret}, {callback}, {state}, {code}, {refresh}, {scope} and
/// {locale}, and any other that the caller gives. Each is escaped for its place, and {%key} asks for URLEncode, but
/// for {scope} and {locale}: the component makes them (the scopes encoded and joined, the locale a whole query field
/// such as "&hl=de"), and they stand as they are.
struct TOAuth2Step {
  const std::string* Host = nullptr;
  std::string_view Resource;
  std::string_view Form = {};
  bool IsGet = false;
};

/// What a service declares of its OAuth 2.0 authorization-code flow. The core runs it.
struct TOAuth2Flow {
  /// Becomes App.CallBackURL, with {app} for the application's address. Empty keeps the configured one.
  std::string_view Callback;
  TOAuth2Step Consent;
  /// Stands between the scopes, each of which is encoded.
  std::string_view ScopeDelimiter = {};
  /// Whether the browser goes to the consent page by way of the relay page.
  bool Relayed = true;

  TOAuth2Step Exchange;
  /// Finds the object with "access_token" in a token answer.
  TJSONValue (*Tokens)(const TAnswer&) = [](const TAnswer& answer) { return answer.Result(); };
  /// The code is kept as the auth token.
  bool KeepsCode = false;
  /// A JSON answer without an access token raises OnAccessDenied.
  bool ReportsRefusal = false;

  TOAuth2Step Refresh = {};
  /// A refresh spends the refresh token: the answer's takes its place, and the store is written at once.
  bool SpendsRefreshToken = false;
};

}  // namespace kalvern
