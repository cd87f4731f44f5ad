#include "kalvern/social/twitter/VOVizodTwitter.h"

namespace kalvern::twitter {
namespace {

constexpr TOAuth1Flow Flow{
    .Base = {Hosts.Twitter.Api, "/oauth/"},
    .Callback = cpAfterSignature,
    .Authorize =
        [](const TEndpoint& Base, const std::string& Token, const std::string& Callback) {
          return Base("authorize?oauth_token={}&oauth_callback={}", Token, Encoded(Callback));
        },
};

}  // namespace

void TKoxQelTwitter::DoAuth() {
  TCloudBaseIW::DoAuth();
  if (!GetRequestToken(Flow)) return DoAccessDenied();
  GoToAuthorization(Flow);
}

void TKoxQelTwitter::LoginResponse(const TStrings& QueryFields) {
  if (!QueryFields.Value("denied").empty()) return DoAccessDenied();
  const auto verifier = ClaimVerifier(QueryFields);
  if (verifier.empty()) return;

  const auto fields = GetAccessToken(Flow, verifier, {"user_id", "screen_name"});
  if (fields.Count() == 0) return DoAccessDenied();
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
