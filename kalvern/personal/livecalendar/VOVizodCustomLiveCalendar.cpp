#include "kalvern/personal/livecalendar/VOVizodCustomLiveCalendar.h"

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::livecalendar {

TIWQelCustomLiveCalendar::TIWQelCustomLiveCalendar(TComponent* AOwner) : TCloudLiveIW(AOwner) {
  Scopes.AddStrings({"wl.basic", "wl.calendars", "wl.calendars_update", "wl.contacts_calendars", "wl.offline_access"});
  SetService("Microsoft Live Calendar", Hosts.Live.DeveloperPage);
}

void TIWQelCustomLiveCalendar::GetCalendars() {
  const auto list = SendGetInFileBlocks(SignURL(LiveAPI("me/calendars/?"))).StrictResult();
  ReadList(Calendars, list["data"]);
}

void TIWQelCustomLiveCalendar::GetCalendar(const std::string& ID, TDateTime FromDate, TDateTime ToDate) {
  auto address = SignURL(LiveAPI("{}/events?", ID.empty() ? "me" : ID));
  if (FromDate && ToDate) address.Add("&start_time={}&end_time={}", DateToWL(FromDate), DateToWL(ToDate));
  const auto list = SendGetInFileBlocks(address).StrictResult();
  ReadList(Items, list["data"]);
}

TLiveCalendarItem* TIWQelCustomLiveCalendar::GetItemByID(const std::string& ID) {
  const auto address = LiveAPI("{}", ID);  // first, since `ID` may belong to the earlier result
  FResult.Clear();
  const auto event = SendGet(address, {Bearer()}).CleanedUp().Result();
  if (event["id"].Text().empty()) return nullptr;
  auto& item = FResult.Add();
  item.FromJSON(event);
  return &item;
}

void TIWQelCustomLiveCalendar::Add(TLiveCalendarItem& Item) {
  const auto created =
      SendPost(LiveAPI("{}/events", Item.CalendarID), {Bearer(), JSONContent()}, Item.ToJSON()).StrictResult();
  MemberReader(created).Read("id", Item.ID).Read("calendar_id", Item.CalendarID);
}

void TIWQelCustomLiveCalendar::Update(const TLiveCalendarItem& Item) {
  SendPut(LiveAPI("{}", Item.ID), {Bearer(), JSONContent()}, Item.ToJSON());
}

void TIWQelCustomLiveCalendar::Delete(const TLiveCalendarItem& Item) {
  SendDelete(SignURL(LiveAPI("{}?", Encoded(Item.ID))));
}

}  // namespace kalvern::livecalendar
