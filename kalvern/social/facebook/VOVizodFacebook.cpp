/*
 * Signs a user in to Facebook with the OAuth 2 code flow. DoAuth sends the user to the consent
 * page, and LoginResponse later takes the code from the callback's query, exchanges it for an
 * access token, stores that and reads the profile. Both steps take their addresses from Flow.
 */
#include "kalvern/social/facebook/VOVizodFacebook.h"

namespace kalvern::facebook {
namespace {

constexpr TOAuth2Flow Flow{
    .Callback = "{app}/?clientid={state}",
    .Consent = {&Hosts.Facebook.Web,
                "/dialog/oauth?client_id={key}&redirect_uri={%callback}&response_type=code&scope={scope}"},
    .ScopeDelimiter = ",",
    .Exchange = {.Host = &Hosts.Facebook.Graph,
                 .Resource =
                     "/oauth/access_token?client_id={key}&redirect_uri={callback}&client_secret={secret}&code={code}",
                 .IsGet = true},
};

/// The answer is JSON or form-encoded, by the age of the application.
std::string AccessTokenOf(const TAnswer& answer) {
  // A body is read as form fields only when the request succeeded and the body is no JSON:
  // access_token=ab%7Cc then gives ab|c.
  if (!answer.Ok() || answer.Json()) return answer.Result()["access_token"].Text();
  return TTextHelpers::URLDecode(FormFields(answer.Body).Value("access_token"));
}

}  // namespace

void TKoxQelFacebook::DoAuth() {
  TCloudBaseIW::DoAuth();
  Authorize(Flow, {}, ReplaceAll(WebApplication->GetApplicationURL(), "127.0.0.1", "localhost"));
}

void TKoxQelFacebook::LoginResponse(const TStrings& QueryFields) {
  const auto code = QueryFields.Value("code");
  // The code is tested first, so a callback without one leaves the routing key unspent.
  if (code.empty() || !SpendRoutingKey(*this)) return;
  const auto token = AccessTokenOf(RequestTokens(Flow.Exchange, {"code=" + code}));
  if (token.empty()) return;
  FToken_Auth = token;
  // The token is stored before the event, so that a handler finds it in place. On false the method
  // ends without touching another member.
  if (!Survives(&TKoxQelFacebook::DoReceivedAccessToken)) return;
  GetUserInfo();
  // The login counts as successful only if the profile has an ID.
  ReportLogin(this, !Profile.ID.empty(), Profile.ID, Profile.UserName.empty() ? Profile.FirstName : Profile.UserName);
}

}  // namespace kalvern::facebook
