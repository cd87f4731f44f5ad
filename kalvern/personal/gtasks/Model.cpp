#include "kalvern/personal/gtasks/Model.h"

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::gtasks {

void TGTaskItem::FromJSON(const TJSONObject& jo) {
  FSource.Keep(jo);
  Due = {};
  MemberReader(jo)
      .Read("id", Id)
      .Read("title", Title)
      .Read("status", Status)
      .Read("parent", Parent)
      .Read("notes", Notes)
      .Read("due", Due);
  Updated = TDateHelpers::IsoToDateTime(jo["updated"].Text());
}

TJSONText TGTaskItem::ToJSON(bool WithId) const {
  const auto json =
      TJSONText("{\r\n")
          .AddIf(WithId, "    \"id\": \"{}\",\r\n", Id)
          .Add("    \"title\": \"{}\",\r\n", Title)
          .AddIf(static_cast<bool>(Due), "    \"due\": \"{}\",\r\n", TDateHelpers::DateTimeToIsoDelimited(Due))
          .Add("    \"status\": \"{}\",\r\n", Status)
          .Add("    \"notes\": \"{}\"\r\n}", Notes);
  // An open task has no completion time, whatever it had when it was read.
  return FSource.Merge(json,
                       {"id", "title", "due", "status", "notes", Status == "completed" ? "completed?" : "completed"});
}

void TGTaskListItem::FromJSON(const TJSONObject& jo) {
  MemberReader(jo).Read("id", Id).Read("title", Title);
  Updated = TDateHelpers::IsoToDateTime(jo["updated"].Text());
}

}  // namespace kalvern::gtasks
