#include "kalvern/social/flickr/VOVizodFlickr.h"

namespace kalvern::flickr {
namespace {

constexpr TEndpoint OAuthBase{Hosts.Flickr.Web, "/services/oauth/"};

}  // namespace

void TKoxQelFlickr::DoAuth() {
  TCloudBaseIW::DoAuth();
  App.CallBackURL = WholeAddress(WebApplication->GetApplicationURL()).Add("/?clientid={}", FGUID).Text();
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
  const auto answer = SendGet(WithRequestParams(Address, SignRequestParams("GET", Address, SigningSecret)));
  const auto fields = FormFields(answer.Body);
  const auto token = URLDecode(fields.Value("oauth_token")), secret = URLDecode(fields.Value("oauth_token_secret"));
  if (!answer.Ok() || token.empty() || secret.empty()) return false;
  Token = token;
  Secret = secret;
  return true;
}

}  // namespace kalvern::flickr
