#include "kalvern/personal/livecalendar/Model.h"

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::livecalendar {
namespace {

constexpr TEnumText<TAvailability> Availabilities[] = {
    {avFree, "free"}, {avBusy, "busy"}, {avTentative, "tentative"}, {avOutOfOffice, "out_of_office"}};
constexpr TEnumText<TVisibility> Visibilities[] = {{viPublic, "public"}, {viPrivate, "private"}};

bool ForbidsWriting(std::string_view permissions) {
  return permissions != "owner" && permissions != "co_owner" && permissions != "read_write";
}

}  // namespace

void TLiveCalendarItem::FromJSON(const TJSONObject& jo) {
  FSource.Keep(jo);
  MemberReader(jo)
      .Read("id", ID)
      .Read("calendar_id", CalendarID)
      .Read("name", Summary)
      .Read("description", Description)
      .Read("location", Location)
      .Read("start_time", StartTime, [&](std::string_view text) { return FStartAsRead.Read(text); })
      .Read("end_time", EndTime, [&](std::string_view text) { return FEndAsRead.Read(text); })
      .Read("created_time", Created)
      .Read("updated_time", Updated)
      .Read("is_all_day_event", IsAllDay)
      .Read("is_recurrent", IsRecurrent)
      .Read("recurrence", Recurrence)
      .Read("availability", Availability, Availabilities)
      .Read("visibility", Visibility, Visibilities, viPrivate);
}

TJSONText TLiveCalendarItem::ToJSON() const {
  // The name goes out with a blank at its end, but with no second one, or every update would add another.
  const auto json = TJSONText("{\r\n")
                        .Add("    \"name\": \"{}{}\",\r\n", Summary, Summary.ends_with(' ') ? "" : " ")
                        .Add("    \"description\": \"{}\",\r\n", Description)
                        .Add("    \"start_time\": \"{}\",\r\n", FStartAsRead.Write(StartTime))
                        .Add("    \"end_time\": \"{}\",\r\n", FEndAsRead.Write(EndTime))
                        .Add("    \"location\": \"{}\",\r\n", Location)
                        .Add("    \"is_all_day_event\": {},\r\n", IsAllDay)
                        .Add("    \"availability\": \"{}\",\r\n", TextOf(Availabilities, Availability))
                        .Add("    \"visibility\": \"{}\"\r\n}", TextOf(Visibilities, Visibility));
  return FSource.Merge(json, {"name", "description", "start_time", "end_time", "location", "is_all_day_event",
                              "availability", "visibility"});
}

void TLiveCalendar::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("id", ID)
      .Read("name", Summary)
      .Read("description", Description)
      .Read("permissions", ReadOnly, ForbidsWriting);
}

}  // namespace kalvern::livecalendar
