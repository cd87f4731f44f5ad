#pragma once

#include <algorithm>
#include <initializer_list>

#include "kalvern/core/VOVizodBaseIW.h"

// The logins that a service declares with data: the core runs them.
namespace kalvern {

/// A login that is the OAuth 2.0 flow `Flow` and nothing more: DoAuth checks the binding and sends the browser to the
/// consent page, and the callback's code is redeemed. A failure raises only what `Flow` says (ReportsRefusal).
template <class TBase, const TOAuth2Flow& Flow>
class TOAuth2Login : public TBase {
 public:
  using TBase::TBase;

  void DoAuth() override {
    TBase::DoAuth();
    this->Authorize(Flow);
  }
  void LoginResponse(const TStrings& QueryFields) override { this->RedeemCode(Flow, QueryFields); }
};

/// Where the request-token call carries the callback address. It is signed in either place.
enum class TCallbackPlace { cpFirst, cpAfterSignature };
using enum TCallbackPlace;

/// What a service declares of its OAuth 1.0a login. Its request-token and access-token addresses lie below `Base`.
struct TOAuth1Flow {
  TEndpoint Base;
  TCallbackPlace Callback = cpFirst;
  /// The authorization page for the request token `Token` and the callback address `Callback`.
  TAddress (*Authorize)(const TEndpoint& Base, const std::string& Token, const std::string& Callback);
};

/// The three token steps of an OAuth 1.0a login, for a service's DoAuth and LoginResponse. Every call is a GET
/// signed with HMAC-SHA1; its answer counts only when it holds a token and its secret.
template <class TBase>
class TOAuth1Login : public TBase {
 public:
  using TBase::TBase;

 protected:
  /// After the binding's DoAuth: sets App.CallBackURL to the application's address with the routing key as
  /// "clientid", and asks for a request token, which it keeps in FToken_Auth and FToken_Auth_Secret, both empty when
  /// none came. True when one came.
  bool GetRequestToken(const TOAuth1Flow& Flow) {
    auto& callback = this->App.CallBackURL;
    callback = this->WebApplication->GetApplicationURL() + "/?clientid=" + this->FGUID;
    const auto address = Flow.Base("request_token");
    this->RequestParams = {"oauth_callback=" + callback};
    this->RequestParams.AddStrings(this->OAuthParams(this->App.Key(), ""));
    const auto signature = this->SignRequestParams("GET", address, "");
    const bool behind = Flow.Callback == cpAfterSignature;
    if (behind) this->RequestParams.Delete(0);
    auto signedAddress = this->WithRequestParams(address, signature);
    const auto fields = this->RequestOAuthToken(signedAddress.AddIf(behind, "&oauth_callback={}", callback));
    this->FToken_Auth = fields.Value("oauth_token");
    this->FToken_Auth_Secret = fields.Value("oauth_token_secret");
    return !this->FToken_Auth.empty();
  }

  /// Sends the browser to the authorization page of the request token, by way of the relay page.
  void GoToAuthorization(const TOAuth1Flow& Flow) {
    this->GoToRelayed(Flow.Authorize(Flow.Base, this->FToken_Auth, this->App.CallBackURL));
  }

  /// The verifier of a callback for this login's request token, once that callback has spent the routing key
  /// (SpendRoutingKey); empty for any other callback, which leaves the key for the genuine one.
  std::string ClaimVerifier(const TStrings& QueryFields) {
    const auto token = QueryFields.Value("oauth_token"), verifier = QueryFields.Value("oauth_verifier");
    const bool own = !token.empty() && token == this->FToken_Auth && !verifier.empty();
    return own && SpendRoutingKey(*this) ? verifier : std::string();
  }

  /// Exchanges the request token and `Verifier` for the access token. When the answer holds it and each of the
  /// `Required` fields, keeps it in FToken_Access and FToken_Access_Secret and gives the answer's fields; otherwise
  /// gives none and leaves the tokens as they were.
  TStringList GetAccessToken(const TOAuth1Flow& Flow, std::string_view Verifier,
                             std::initializer_list<std::string_view> Required = {}) {
    const auto address = Flow.Base("access_token");
    this->RequestParams = this->OAuthParams(this->App.Key(), this->FToken_Auth, Verifier);
    auto fields = this->RequestOAuthToken(
        this->WithRequestParams(address, this->SignRequestParams("GET", address, this->FToken_Auth_Secret)));
    const auto missing = [&](std::string_view name) { return fields.IndexOfName(name) < 0; };
    if (fields.Count() == 0 || std::ranges::any_of(Required, missing)) return {};
    this->FToken_Access = fields.Value("oauth_token");
    this->FToken_Access_Secret = fields.Value("oauth_token_secret");
    return fields;
  }
};

/// The end of a web login that reads who signed in: after the code is redeemed, GetUserInfo fills Profile, and
/// OnLoginOK or OnLoginFailed follows OnConnected. A refused or missing code raises no event.
///
/// `TBase` is an account base (TGoogleAccount, TLiveAccount) that gives FinishLogin, with a Profile that has an ID and
/// a FullName and a GetUserInfo that reads it.
template <class TBase>
class TProfileLogin : public TBase, public TLoginEvents {
 public:
  using TBase::TBase;

  void LoginResponse(const TStrings& QueryFields) override {
    if (!this->FinishLogin(QueryFields)) return;
    this->GetUserInfo();
    const auto& profile = this->Profile;
    ReportLogin(this, !profile.ID.empty() && !profile.FullName.empty(), profile.ID, profile.FullName);
  }

 protected:
  /// First forgets the previous user's profile.
  void DoReceivedAccessToken() override {
    this->Profile = {};
    TBase::DoReceivedAccessToken();
  }
};

}  // namespace kalvern
