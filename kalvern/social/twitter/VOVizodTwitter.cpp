#include "kalvern/social/twitter/VOVizodTwitter.h"

namespace kalvern::twitter {
namespace {

constexpr TEndpoint OAuthBase{Hosts.Twitter.Api, "/oauth/"};

}  // namespace

void TKoxQelTwitter::DoAuth() {
  TCloudBaseIW::DoAuth();
  App.CallBackURL = WebApplication->GetApplicationURL() + "/?clientid=" + FGUID;

  const auto address = OAuthBase("request_token");
  RequestParams = OAuthParams(App.Key(), "");
  RequestParams.SetValue("oauth_callback", App.CallBackURL);
  const auto signature = SignRequestParams("GET", address, "");
  RequestParams.SetValue("oauth_callback", "");  // it travels behind the signature
  const auto fields =
      RequestOAuthToken(WithRequestParams(address, signature).Add("&oauth_callback={}", App.CallBackURL));

  FToken_Auth = fields.Value("oauth_token");
  FToken_Auth_Secret = fields.Value("oauth_token_secret");
  if (FToken_Auth.empty()) return DoAccessDenied();
  GoToRelayed(OAuthBase("authorize?oauth_token={}&oauth_callback={}", FToken_Auth, Encoded(App.CallBackURL)));
}

void TKoxQelTwitter::LoginResponse(const TStrings& QueryFields) {
  if (!QueryFields.Value("denied").empty()) return DoAccessDenied();
  const auto token = QueryFields.Value("oauth_token"), verifier = QueryFields.Value("oauth_verifier");
  if (token.empty() || token != FToken_Auth || verifier.empty()) return;

  const auto address = OAuthBase("access_token");
  RequestParams = OAuthParams(App.Key(), token, verifier);
  const auto fields =
      RequestOAuthToken(WithRequestParams(address, SignRequestParams("GET", address, FToken_Auth_Secret)));
  if (fields.IndexOfName("user_id") < 0 || fields.IndexOfName("screen_name") < 0) return DoAccessDenied();

  FToken_Access = fields.Value("oauth_token");
  FToken_Access_Secret = fields.Value("oauth_token_secret");
  // The request token is spent: a reload of the callback page must not end in a refusal.
  FToken_Auth.clear();
  FToken_Auth_Secret.clear();
  Profile = TTwitterProfile();
  Profile.ID = StrToInt64T(fields.Value("user_id"));
  Profile.ScreenName = fields.Value("screen_name");
  if (!Survives(&TKoxQelTwitter::DoReceivedAccessToken)) return;
  ReportLogin(this, Profile.ID != 0 && !Profile.ScreenName.empty(), std::to_string(Profile.ID), Profile.ScreenName);
}

}  // namespace kalvern::twitter
