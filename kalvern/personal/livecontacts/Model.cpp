#include "kalvern/personal/livecontacts/Model.h"

#include "kalvern/core/live/Genders.h"
#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::livecontacts {

void TLiveContactItem::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("id", ID)
      .Read("first_name", FirstName)
      .Read("last_name", LastName)
      .Read("name", FullName)
      .Read("gender", Gender, LiveGenders, geNotSpecified)
      .Read("is_friend", IsFriend)
      .Read("is_favorite", IsFavorite)
      .Read("user_id", UserID)
      .Read("birth_day", BirthDay)
      .Read("birth_month", BirthMonth);
}

TJSONText TLiveContactItem::ToJSON() const {
  return TJSONText("{\r\n")
      .Add("    \"first_name\": \"{}\",\r\n", FirstName)
      .Add("    \"last_name\": \"{}\",\r\n", LastName)
      .AddIf(Gender != geNotSpecified, "    \"gender\": \"{}\",\r\n", TextOf(LiveGenders, Gender))
      .Add("    \"birth_day\": {},\r\n", BirthDay)
      .Add("    \"birth_month\": {},\r\n", BirthMonth)
      .Add("    \"is_friend\": {},\r\n", IsFriend)
      .Add("    \"is_favorite\": {}\r\n}", IsFavorite);
}

void TLiveContactItem::Assign(const TLiveContactItem& Source) { AssignExcept(*this, Source, FullName); }

}  // namespace kalvern::livecontacts
