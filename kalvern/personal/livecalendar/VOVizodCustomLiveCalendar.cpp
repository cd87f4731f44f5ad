#include "kalvern/personal/livecalendar/VOVizodCustomLiveCalendar.h"

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::livecalendar {

TIWQelCustomLiveCalendar::TIWQelCustomLiveCalendar(TComponent* AOwner) : TCloudLiveIW(AOwner) {
  Scopes.AddStrings({"wl.basic", "wl.calendars", "wl.calendars_update", "wl.contacts_calendars", "wl.offline_access"});
  SetService("Microsoft Live Calendar", Hosts.Live.DeveloperPage);
}

void TIWQelCustomLiveCalendar::GetCalendars() {
  const auto answer = SendGetInFileBlocks(SignURL(LiveAPI("me/calendars/?")));
  Reported(answer, ReadList(Calendars, answer.StrictResult()["data"]));
}

void TIWQelCustomLiveCalendar::GetCalendar(const std::string& ID, TDateTime FromDate, TDateTime ToDate) {
  auto address = SignURL(LiveAPI("{}/events?", ID.empty() ? "me" : ID));
  if (FromDate && ToDate) address.Add("&start_time={}&end_time={}", DateToWL(FromDate), DateToWL(ToDate));
  const auto answer = SendGetInFileBlocks(address);
  Reported(answer, ReadList(Items, answer.StrictResult()["data"]));
}

TLiveCalendarItem* TIWQelCustomLiveCalendar::GetItemByID(const std::string& ID) {
  const auto address = LiveAPI("{}", ID);  // first, since `ID` may belong to the earlier result
  FResult.Clear();
  const auto answer = SendGet(address, {Bearer()});
  const auto event = answer.CleanedUp().Result();
  if (!Reported(answer, !event["id"].Text().empty())) return nullptr;
  auto& item = FResult.Add();
  item.FromJSON(event);
  return &item;
}

void TIWQelCustomLiveCalendar::Add(TLiveCalendarItem& Item) {
  const auto answer = SendPost(LiveAPI("{}/events", Item.CalendarID), {Bearer(), JSONContent()}, Item.ToJSON());
  const auto created = answer.StrictResult();
  MemberReader(created).Read("id", Item.ID).Read("calendar_id", Item.CalendarID);
  Reported(answer, created.IsObject());
}

void TIWQelCustomLiveCalendar::Update(const TLiveCalendarItem& Item) {
  const auto answer = SendPut(LiveAPI("{}", Item.ID), {Bearer(), JSONContent()}, Item.ToJSON());
  ReportedResult(answer);  // the event as it is now
}

void TIWQelCustomLiveCalendar::Delete(const TLiveCalendarItem& Item) {
  const auto answer = SendDelete(SignURL(LiveAPI("{}?", Encoded(Item.ID))));
  Reported(answer, answer.Deleted());
}

}  // namespace kalvern::livecalendar
