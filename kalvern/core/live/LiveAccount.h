#pragma once

#include "kalvern/core/VOVizodBaseIW.h"

namespace kalvern {

/// The Windows Live account of a component: its login, its refresh and its logout. Its answers take the defaults of
/// TTokenRefusals: 401 (OneDrive's "unauthenticated", the Live API's "request_token_expired") refuses the token; 429
/// "activityLimitReached", 507 "quotaLimitReached" and 5xx keep the tokens (OneDrive's error codes).
template <class TBase>
class TLiveAccount : public TBase {
 public:
  using TBase::TBase;

  bool RefreshAccess() override {
    return this->RefreshTokens(Flow, {"desktop=" + TEndpoint{Hosts.Live.OAuth}("/desktop").Text()});
  }
  void Logout() override { this->SendGet(TEndpoint{Hosts.Live.Login}("/oauth20_logout.srf")); }

 protected:
  /// Appends the token to an address that ends in "?" or "&".
  TAddress SignURL(TAddress url) const { return url.Add("access_token={}", this->FToken_Access); }

  /// The token test: whether what lies at `Address` has an identifier and a name.
  bool IsNamedObject(const TAddress& Address) {
    const auto object = this->SendGetInFileBlocks(SignURL(Address)).Result();
    return !object["id"].Text().empty() && !object["name"].Text().empty();
  }

  std::string GetLocaleParam() const {
    if (this->Locale == lcDefault) return {};
    return std::string("&locale=").append(this->Locale == lcPortuguese ? "pt-pt" : LanguageCode(this->Locale));
  }

  /// The two halves of the login, for DoAuth and LoginResponse. The second is true as RedeemCode is.
  void BeginLogin(std::string_view CallbackBase) { this->Authorize(Flow, GetLocaleParam(), CallbackBase); }
  bool FinishLogin(const TStrings& QueryFields) {
    return !QueryFields.Value("clientid").empty() && this->RedeemCode(Flow, QueryFields);
  }

 private:
  static constexpr TOAuth2Flow Flow{
      .Callback = "{app}?clientid={state}",
      .Consent = {&Hosts.Live.Login,
                  "/oauth20_authorize.srf?client_id={key}&response_type=code{locale}&scope={scope}"
                  "&redirect_uri={callback}&display=touch"},
      .ScopeDelimiter = "%2C",
      .Exchange = {&Hosts.Live.Login, "/oauth20_token.srf",
                   "client_id={%key}&redirect_uri={%callback}&client_secret={%secret}&code={code}"
                   "&grant_type=authorization_code"},
      .Refresh = {&Hosts.Live.Login, "/oauth20_token.srf",
                  "client_id={%key}&client_secret={%secret}&code={%code}&redirect_uri={%desktop}"
                  "&grant_type=refresh_token&refresh_token={%refresh}"},
  };
};

}  // namespace kalvern
