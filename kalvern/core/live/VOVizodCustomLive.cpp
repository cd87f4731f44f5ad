#include "kalvern/core/live/VOVizodCustomLive.h"

#include "kalvern/core/live/Genders.h"
#include "kalvern/core/wire/MemberReader.h"

namespace kalvern {

void TLiveProfile::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("id", ID)
      .Read("name", FullName)
      .Read("first_name", FirstName)
      .Read("last_name", LastName)
      .Read("link", Link)
      .Read("locale", Locale)
      .Read("updated_time", Updated)
      .Read("gender", Gender, LiveGenders, geNotSpecified)
      .Read("birth_day", BirthDay)
      .Read("birth_month", BirthMonth)
      .Read("birth_year", BirthYear)
      .Keeping()
      .Read({"emails", "account"}, Email);
}

void TVOVizodCustomLive::GetUserInfo() {
  const auto answer = SendGetInFileBlocks(SignURL(LiveAPI("me?")));
  if (const auto user = answer.StrictResult(); Reported(answer, user.IsObject())) Profile.FromJSON(user);
}

std::string TVOVizodCustomLive::GetAuthURL() const {
  const TEndpoint login{Hosts.Live.Login};
  return login("/oauth20_authorize.srf?client_id={}&response_type=code&scope={}&redirect_uri={}", App.Key(),
               Encoded(ScopeParamText(",", false)), Encoded(login("/oauth20_desktop.srf").Text()))
      .Text();
}

}  // namespace kalvern
