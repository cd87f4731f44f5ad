#include "kalvern/core/google/GoogleAccount.h"

#include "kalvern/core/wire/MemberReader.h"
#include "kalvern/platform/formats/Xml.h"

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

TServiceWords AtomWords(const TAnswer& Answer) {
  if (Answer.Json().IsObject()) return CommonWords(Answer);
  const auto body = Trim(Answer.Body);
  if (!body.starts_with('<')) return {{}, std::string(Trim(body.substr(0, body.find('\n'))))};
  // <errors xmlns='http://schemas.google.com/g/2005'><error><domain>GData</domain><code>…</code>
  // <internalReason>…</internalReason></error></errors>
  const auto errors = TXMLElement::Parse(body);
  if (errors.Name() != "errors") return {};
  const auto& error = errors["error"];
  return {error["code"].Text(), error["internalReason"].Text()};
}

}  // namespace kalvern
