#include "kalvern/core/google/GoogleAccount.h"

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern {

void TGoogleUser::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("id", ID)
      .Read("name", FullName)
      .Read("given_name", FirstName)
      .Read("family_name", LastName)
      .Read("email", Email)
      .Read("link", Link)
      .Read("picture", ImageURL)
      .Read("locale", Locale)
      .Keeping()
      .Read("verified_email", Verified);
}

void TGoogleProfile::FromJSON(const TJSONObject& jo) {
  static constexpr TEnumText<TGoogleGender> Genders[] = {{ggMale, "male"}, {ggFemale, "female"}};
  TGoogleUser::FromJSON(jo);
  MemberReader(jo).Read("gender", Gender, Genders, ggNone);
}

std::string GoogleScope(std::string_view Name) { return std::string("https://www.googleapis.com/auth/").append(Name); }

}  // namespace kalvern
