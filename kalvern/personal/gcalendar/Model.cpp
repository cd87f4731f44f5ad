#include "kalvern/personal/gcalendar/Model.h"

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::gcalendar {
namespace {

constexpr TEnumText<TStatus> Statuses[] = {{stTentative, "tentative"}, {stCancelled, "cancelled"}};
constexpr TEnumText<TVisibility> Visibilities[] = {
    {viDefault, "default"}, {viPublic, "public"}, {viPrivate, "private"}};
constexpr TEnumText<TResponseStatus> Responses[] = {
    {rsNeedsAction, "needsAction"}, {rsDeclined, "declined"}, {rsTentative, "tentative"}, {rsAccepted, "accepted"}};
constexpr TEnumText<TReminderMethod> Methods[] = {{rmPopup, "popup"}, {rmEmail, "email"}, {rmSMS, "sms"}};

/// The colour with that ordinal, or `Default` when there is none.
template <auto Last, auto Default>
decltype(Last) ColorOf(std::string_view id) {
  const int ordinal = id.empty() ? -1 : StrTo<int>(id);
  return ordinal < 0 || ordinal > static_cast<int>(Last) ? Default : static_cast<decltype(Last)>(ordinal);
}

TColor ColorOrNone(std::string_view text) { return text.empty() ? clNone : HexToColor(ReplaceAll(text, "#", "")); }

std::string AsOneText(const TStringList& rules) {
  auto text = Join(rules, ",");
  std::erase_if(text, [](char c) { return IsOneOf(c, "\"[]"); });
  return text;
}

}  // namespace

TColor HexToColor(std::string_view Text) {
  if (Text.starts_with('#')) Text.remove_prefix(1);
  std::uint32_t rgb = 0;
  if (Text.size() < 6 || std::from_chars(Text.data(), Text.data() + 6, rgb, 16).ptr != Text.data() + 6) {
    throw EConvertError("'" + std::string(Text.substr(0, 6)) + "' is not a valid colour");
  }
  return static_cast<TColor>((rgb & 0xFF) << 16 | (rgb & 0xFF00) | rgb >> 16);
}

void TGAttendee::FromJSON(const TJSONObject& jo) {
  FSource.Keep(jo);
  MemberReader(jo).Read("responseStatus", Status, Responses).Read("displayName", Summary).Read("email", Email);
}

void TGReminder::FromJSON(const TJSONObject& jo) {
  MemberReader(jo).Keeping().Read("method", Method, Methods).Read("minutes", Minutes);
}

void TGCalendarItem::FromJSON(const TJSONObject& jo) {
  FSource.Keep(jo);
  Created = Updated = {};
  MemberReader(jo)
      .Strict()
      .Read("id", ID)
      .Read("colorId", Color, ColorOf<icBoldRed, icDefault>)
      .Read("summary", Summary)
      .Read("timeZone", TimeZone)
      .Read("created", Created)
      .Read("updated", Updated)
      .Read("status", Status, Statuses, stConfirmed)
      .Read("etag", ETag)
      .Read("sequence", Sequence)
      .Read("description", Description)
      .Read("location", Location)
      .Read("visibility", Visibility, Visibilities, viDefault)
      .Keeping()
      .With("recurrence", [&](const auto& rules) { ReadRules(rules); })
      .Read("recurringEventId", RecurringID)
      .With("start", [&](const auto& start) { ReadTime(start, StartTime, FStartAsRead); })
      .With("end", [&](const auto& end) { ReadTime(end, EndTime, FEndAsRead); })
      .With("reminders", [&](const auto&) { UseDefaultReminders = true; })
      .Read({"reminders", "useDefault"}, UseDefaultReminders);
  MemberReader(jo).Read("attendees", Attendees).Read({"reminders", "overrides"}, Reminders);
}

void TGCalendarItem::ReadRules(const TJSONValue& rules) {
  FRulesAsRead = rules.IsArray() ? TStringList() : TStringList{rules.Text()};
  for (const auto& rule : rules.Elements()) FRulesAsRead.Add(rule.Text());
  Recurrence = AsOneText(FRulesAsRead);
}

void TGCalendarItem::ReadTime(const TJSONObject& jo, TDateTime& time, TTimeAsRead& asRead) {
  if (!jo.AsObject()["dateTime"] && !jo["date"]) return;
  IsAllDay = !jo["dateTime"];
  time = asRead.Read(IsAllDay ? jo["date"].Text().substr(0, 10) : jo["dateTime"].Text());
}

TJSONText TGCalendarItem::WriteTime(TDateTime time, const TTimeAsRead& asRead) const {
  if (IsAllDay) return TJSONText(R"({ "date": "{}" })", TDateHelpers::DateToIso(time));
  return TJSONText(R"({ "dateTime": "{}")", asRead.Write(time))
      .AddIf(!TimeZone.empty(), R"(, "timeZone": "{}")", TimeZone)
      .Add(" }");
}

TJSONText TGCalendarItem::ToJSON() const {
  TJSONText json(
      "{\r\n"
      "    \"summary\": \"{}\",\r\n"
      "    \"description\": \"{}\",\r\n"
      "    \"id\": \"{}\",\r\n"
      "    \"start\": {},\r\n"
      "    \"end\": {},\r\n"
      "    \"location\": \"{}\", \r\n"
      "    \"sequence\": \"{}\", \r\n"
      "    \"visibility\": \"{}\" \r\n",
      Summary, Description, ID, WriteTime(StartTime, FStartAsRead), WriteTime(EndTime, FEndAsRead), Location,
      std::int64_t{Sequence} + 1, TextOf(Visibilities, Visibility));
  json.AddIf(Color != icDefault, ",    \"colorId\": \"{}\"\r\n", static_cast<int>(Color));
  if (!Recurrence.empty()) {
    const auto rules = Recurrence == AsOneText(FRulesAsRead) ? FRulesAsRead : TStringList{Recurrence};
    json.Add(R"(    ,"recurrence": [)")
        .AddEach(rules, ",", [](TJSONText& to, const std::string& rule) { to.Add(R"("{}")", rule); })
        .Add("]\r\n");
  }
  if (Attendees.Count() > 0) {
    const auto write = [](TJSONText& to, const TGAttendee& guest) {
      // Another address is another guest: the answer, the flags and the identity of the first one go.
      to.Add("{}", guest.FSource.Merge(
                       TJSONText(R"({"email":"{}","displayName":"{}"})", guest.Email, guest.Summary),
                       {"email", "displayName", "id<email", "self<email", "organizer<email", "resource<email",
                        "optional<email", "responseStatus<email", "comment<email", "additionalGuests<email"}));
    };
    json.Add(R"(, "attendees": [)").AddEach(Attendees, ",", write).Add("]");
  }
  json.Add(", \"reminders\": {\"useDefault\": {}\r\n", UseDefaultReminders);
  if (!UseDefaultReminders && Reminders.Count() > 0) {
    const auto write = [](TJSONText& to, const TGReminder& reminder) {
      to.Add(R"({"method":"{}","minutes":"{}"})", TextOf(Methods, reminder.Method), reminder.Minutes);
    };
    json.Add(R"(,"overrides": [)").AddEach(Reminders, ",", write).Add("]");
  }
  return FSource.Merge(json.Add("}\r\n}"),
                       {"summary", "description", "id", "start/dateTime", "start/date", "start/timeZone?",
                        "end/dateTime", "end/date", "end/timeZone?", "location", "sequence", "visibility", "colorId",
                        "recurrence", "attendees", "reminders/useDefault", "reminders/overrides"});
}

void TGCalendarItem::Assign(const TGCalendarItem& Source) {
  AssignExcept(*this, Source, Status, ETag, Sequence, Created, Updated);
}

void TGCalendar::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("id", ID)
      .Read("summary", Summary)
      .Read("description", Description)
      .Read("timeZone", TimeZone)
      .Read("location", Location)
      .Read("primary", Primary)
      .Read("colorId", Color, ColorOf<ccDarkPurple, ccGray>)
      .Read("backgroundColor", BackgroundColor, ColorOrNone)
      .Read("foregroundColor", ForeGroundColor, ColorOrNone)
      .Read("defaultReminders", DefaultReminders);
}

void TGCalendar::Assign(const TGCalendar& Source) {
  AssignExcept(*this, Source, BackgroundColor, ForeGroundColor, DefaultReminders);
}

void ParseColor(const TJSONObject& Palette, TGColors& Colors) {
  Colors.Clear();
  for (int id = 1; id <= 24; ++id) {
    const auto& entry = Palette.AsObject()[std::to_string(id)];
    if (!entry.IsObject()) continue;
    auto& color = Colors.Add();
    color.ID = id;
    MemberReader(entry)
        .Read("background", color.BackgroundColor, ColorOrNone)
        .Read("foreground", color.ForegroundColor, ColorOrNone);
  }
}

}  // namespace kalvern::gcalendar
