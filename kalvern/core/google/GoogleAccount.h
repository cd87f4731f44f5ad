#pragma once

#include "kalvern/core/VOVizodBaseIW.h"

namespace kalvern {

enum class TGoogleGender { ggMale, ggFemale, ggNone };
using enum TGoogleGender;

/// What Google tells of its user, but for the gender.
struct TGoogleUser {
  std::string ID, FullName, FirstName, LastName, Email, Link, ImageURL, Locale;
  bool Verified = false;

  void FromJSON(const TJSONObject& jo);
};

struct TGoogleProfile : TGoogleUser {
  TGoogleGender Gender = ggMale;

  void FromJSON(const TJSONObject& jo);
};

inline constexpr TEndpoint GoogleAPI{Hosts.Google.Api};

/// The identifier of a scope such as "calendar".
std::string GoogleScope(std::string_view Name);

/// The words of the Atom feeds' error answers: the code and the internal reason of the first error of an "errors"
/// document, or else the first line of a plain text as the message. A JSON body is read as CommonWords reads it; any
/// other document, such as a page of HTML, says nothing.
TServiceWords AtomWords(const TAnswer& Answer);

/// The reasons (the first of "error.errors[]") of Google's error guides for its JSON APIs that a login helps with.
/// Every other reason keeps the tokens: 403 with the domain usageLimits, "userRateLimitExceeded", "rateLimitExceeded"
/// and "dailyLimitExceeded", YouTube's "quotaExceeded" (domain youtube.quota), 429 "rateLimitExceeded", and 500 or 503
/// "backendError". The Atom feeds of Contacts and Picasa may answer a refusal with text, which says nothing more than
/// its status: their 401 and 403 then refuse.
inline constexpr std::string_view GoogleRefusing[] = {
    "authError",                // 401 Invalid Credentials: the token expired or was revoked
    "insufficientPermissions",  // 403: the token lacks a scope that a login grants
};

/// The Google account of a component: its login, its refresh and what can be asked about its token.
template <class TBase>
class TGoogleAccount : public TBase {
 public:
  explicit TGoogleAccount(TComponent* AOwner = nullptr) : TBase(AOwner) {
    this->TokenRefusals.Refusing = GoogleRefusing;
  }

  bool RefreshAccess() override { return this->RefreshTokens(Flow); }

 protected:
  /// The seconds for which the access token stays valid; 0 when Google does not say.
  int AccessTokenLifeTime() {
    return this->GetJSONInt(this->ReportedResult(this->SendGetInFileBlocks(
                                GoogleAPI("/oauth2/v1/tokeninfo?access_token={}", this->FToken_Access))),
                            "expires_in");
  }

  /// Leaves `Profile` as it is when Google refuses.
  void ReadUserInfo(auto& Profile) {
    const auto user = this->ReportedResult(
        this->SendGet(GoogleAPI("/oauth2/v1/userinfo?access_token={}", Encoded(this->FToken_Access))));
    if (user) Profile.FromJSON(user);
  }

  std::string GetLocaleParam() const {
    return this->Locale == lcDefault ? "" : std::string("&hl=").append(LanguageCode(this->Locale));
  }

  /// The two halves of the login, for DoAuth and LoginResponse. The second is true as RedeemCode is.
  void BeginLogin() {
    TBase::DoAuth();
    this->Authorize(Flow, GetLocaleParam());
  }
  bool FinishLogin(const TStrings& QueryFields) {
    return QueryFields.Value("error").empty() && this->RedeemCode(Flow, QueryFields);
  }

 private:
  static constexpr TOAuth2Flow Flow{
      .Callback = "{app}/",
      .Consent = {&Hosts.Google.Accounts,
                  "/o/oauth2/auth?scope={scope}&state={state}&redirect_uri={%callback}&response_type=code"
                  "&client_id={key}&approval_prompt=force&access_type=offline{locale}"},
      .ScopeDelimiter = "+",
      .Exchange = {&Hosts.Google.Accounts, "/o/oauth2/token",
                   "code={code}&client_id={%key}&client_secret={%secret}&redirect_uri={callback}"
                   "&grant_type=authorization_code"},
      .Refresh = {&Hosts.Google.Accounts, "/o/oauth2/token",
                  "client_id={%key}&client_secret={%secret}&refresh_token={%refresh}&grant_type=refresh_token"},
  };
};

}  // namespace kalvern
