#include "kalvern/personal/gcalendar/VOVizodCustomGCalendar.h"

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::gcalendar {
namespace {

constexpr TEndpoint APIBase{Hosts.Google.Api, "/calendar/v3/"};

std::string OrPrimary(const std::string& calendarID) { return calendarID.empty() ? "primary" : calendarID; }

TAddress EventsOf(const std::string& calendarID) {
  return APIBase("calendars/{}/events", Encoded(OrPrimary(calendarID)));
}

TWireValue Instant(TDateTime local) { return Encoded(TTimeAsRead().Write(local)); }

void ParseCalendarItem(const std::string& calendarID, const TJSONObject& jo, TGCalendarItem& item) {
  item.CalendarID = OrPrimary(calendarID);
  item.FromJSON(jo);
}

}  // namespace

TIWQelCustomGCalendar::TIWQelCustomGCalendar(TComponent* AOwner) : TCloudGoogleIW(AOwner) {
  Scopes.Add(GoogleScope("calendar"));
  SetService("Google Calendar", Hosts.Google.DeveloperPage);
}

void TIWQelCustomGCalendar::GetCalendars() {
  const auto list = ReportedResult(SendGet(APIBase("users/me/calendarList?key={}", App.Key()), JSONHeaders()));
  Calendars.Clear();
  AppendList(Calendars, list["items"].AsArray());
}

void TIWQelCustomGCalendar::GetCalendar(const std::string& ID, TDateTime FromDate, TDateTime ToDate, int MaxResults) {
  GetCalendarInt(ID, FromDate, ToDate, {}, MaxResults);
}

void TIWQelCustomGCalendar::GetCalendar(const std::string& ID, TDateTime ChangedSince, int MaxResults) {
  GetCalendarInt(ID, {}, {}, ChangedSince, MaxResults);
}

void TIWQelCustomGCalendar::GetCalendar(const std::string& ID, int MaxResults) {
  GetCalendarInt(ID, {}, {}, {}, MaxResults);
}

void TIWQelCustomGCalendar::GetCalendar(TDateTime FromDate, TDateTime ToDate, int MaxResults) {
  GetCalendarInt("", FromDate, ToDate, {}, MaxResults);
}

void TIWQelCustomGCalendar::GetCalendarInt(const std::string& ID, TDateTime FromDate, TDateTime ToDate,
                                           TDateTime ChangedSince, int MaxResults) {
  const auto calendarID = OrPrimary(ID);  // a copy: `ID` may belong to one of the items that are about to go
  auto address =
      EventsOf(calendarID).Add("?key={}&singleEvents=True&orderBy=startTime&maxResults={}", App.Key(), MaxResults);
  if (FromDate && ToDate) address.Add("&timeMin={}&timeMax={}", Instant(FromDate), Instant(ToDate));
  if (ChangedSince) address.Add("&updatedMin={}", Instant(ChangedSince));
  const auto list = ReportedResult(SendGet(address, JSONHeaders()).CleanedUp());
  Items.Clear();
  AppendList(Items, list["items"].AsArray(),
             [&](auto& item, const auto& jo) { ParseCalendarItem(calendarID, jo, item); });
}

void TIWQelCustomGCalendar::GetColors() {
  const auto answer = SendGet(APIBase("colors?key={}", App.Key()), JSONHeaders()).CleanedUp();
  const auto colors = answer.Result();
  if (!Reported(answer, colors["kind"].Text() == "calendar#colors")) return;
  ParseColor(colors["calendar"], CalendarColors);
  ParseColor(colors["event"], ItemColors);
}

TGCalendarItem* TIWQelCustomGCalendar::GetItemByID(const std::string& CalendarID, const std::string& ItemID) {
  const auto earlier = std::move(FResult);  // freed last, since the arguments may belong to it
  const auto answer = SendGet(EventAddress(CalendarID, ItemID), JSONHeaders()).CleanedUp();
  const auto event = answer.Result();
  if (!Reported(answer, event["kind"].Text() == "calendar#event")) return nullptr;
  auto& item = FResult.Add();
  ParseCalendarItem(CalendarID, event, item);
  return &item;
}

void TIWQelCustomGCalendar::Add(TGCalendarItem& Item) {
  const auto answer = SendPost(EventsOf(Item.CalendarID).Add("?key={}", App.Key()), JSONHeaders(), Item.ToJSON());
  if (const auto event = ReportedResult(answer.CleanedUp())) ParseCalendarItem(Item.CalendarID, event, Item);
}

void TIWQelCustomGCalendar::Update(const TGCalendarItem& Item) {
  ReportedResult(SendPut(EventAddress(Item.CalendarID, Item.ID), JSONHeaders(), Item.ToJSON()));
}

void TIWQelCustomGCalendar::Delete(const TGCalendarItem& Item) {
  const auto answer =
      SendDelete(EventAddress(Item.CalendarID, Item.ID).Add("&access_token={}", FToken_Access), {Bearer()});
  Reported(answer, answer.Deleted());
}

TAddress TIWQelCustomGCalendar::EventAddress(const std::string& CalendarID, const std::string& ItemID) const {
  return EventsOf(CalendarID).Add("/{}?key={}", Encoded(ItemID), App.Key());
}

}  // namespace kalvern::gcalendar
