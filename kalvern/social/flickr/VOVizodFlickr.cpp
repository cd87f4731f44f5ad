#include "kalvern/social/flickr/VOVizodFlickr.h"

namespace kalvern::flickr {
namespace {

constexpr TEndpoint OAuthBase{Hosts.Flickr.Web, "/services/oauth/"};

}  // namespace

void TKoxQelFlickr::DoAuth() {
  TCloudBaseIW::DoAuth();
  App.CallBackURL = WebApplication->GetApplicationURL() + "/?clientid=" + FGUID;
  RequestParams = {"oauth_callback=" + App.CallBackURL};
  RequestParams.AddStrings(OAuthParams(App.Key(), ""));
  RequestToken(OAuthBase("request_token"), "", FToken_Auth, FToken_Auth_Secret);
  GoToRelayed(OAuthBase("authorize?oauth_token={}&perms=delete", FToken_Auth));
}

void TKoxQelFlickr::LoginResponse(const TStrings& QueryFields) {
  const auto verifier = QueryFields.Value("oauth_verifier");
  if (verifier.empty()) return;
  Verifier = verifier;
  GetAuthToken();
}

void TKoxQelFlickr::GetAuthToken() {
  RequestParams = OAuthParams(App.Key(), FToken_Auth, Verifier);
  if (!RequestToken(OAuthBase("access_token"), FToken_Auth_Secret, FToken_Access, FToken_Access_Secret)) return;
  UserID = UserName = "";  // or the listings would be those of the previous user
  DoReceivedAccessToken();
}

bool TKoxQelFlickr::RequestToken(const TAddress& Address, std::string_view SigningSecret, std::string& Token,
                                 std::string& Secret) {
  const auto fields = RequestOAuthToken(WithRequestParams(Address, SignRequestParams("GET", Address, SigningSecret)));
  if (fields.Count() == 0) return false;
  Token = fields.Value("oauth_token");
  Secret = fields.Value("oauth_token_secret");
  return true;
}

}  // namespace kalvern::flickr
