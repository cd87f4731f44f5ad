#include "kalvern/social/flickr/VOVizodFlickr.h"

namespace kalvern::flickr {
namespace {

constexpr TOAuth1Flow Flow{
    .Base = {Hosts.Flickr.Web, "/services/oauth/"},
    .Authorize = [](const TEndpoint& Base, const std::string& Token,
                    const std::string& /*Callback*/) { return Base("authorize?oauth_token={}&perms=delete", Token); },
};

}  // namespace

void TKoxQelFlickr::DoAuth() {
  TCloudBaseIW::DoAuth();
  GetRequestToken(Flow);
  GoToAuthorization(Flow);
}

void TKoxQelFlickr::LoginResponse(const TStrings& QueryFields) {
  const auto verifier = ClaimVerifier(QueryFields);
  if (verifier.empty()) return;
  Verifier = verifier;
  GetAuthToken();
}

void TKoxQelFlickr::GetAuthToken() {
  if (GetAccessToken(Flow, Verifier).Count() == 0) return;
  UserID = UserName = "";  // or the listings would be those of the previous user
  DoReceivedAccessToken();
}

}  // namespace kalvern::flickr
