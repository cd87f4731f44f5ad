/*
 * Drives the Live calendar component against a scripted web service: a test queues the requests it
 * expects with their replies, calls the component, then checks the bodies sent, the lists read and
 * the events raised. The listings fill Component.Calendars and Component.Items, GetItemByID yields
 * an item to change, and Update, Add and Delete send an item back. An expectation has to be queued
 * before the call that meets it. The last two tests run the same calls through tables of failed
 * answers and sweeps of damaged ones.
 */
#include "kalvern/personal/livecalendar/VOVizodLiveCalendar.h"
#include "tests/support/FailedCalls.h"
#include "tests/support/WriteBack.h"

namespace kalvern::test {
namespace {

using namespace livecalendar;

const std::string Api = "https://apis.live.net/v5.0/";
// The message holds escaped quotes, so a reader that stopped at the first quote character would
// cut it short.
const std::string Refusal = R"({"error":{"code":"resource_not_found","message":"No such \"id\"","id":"1"}})";
// The gaps are deliberate test data: the description is null, visibility and updated_time are
// absent, and the name ends in a space. The tests below expect viPrivate for the absent visibility
// and an empty Updated.
const std::string Event = R"({"id":"e:1","calendar_id":"cal","name":"Lunch ","description":null,"location":"Rome",
  "start_time":"2014-01-06T12:00:00+0000","end_time":"2014-01-06T13:00:00-0700","is_all_day_event":false,
  "created_time":"2014-01-01T08:00:00+0000","is_recurrent":true,"recurrence":"Weekly","availability":"out_of_office"})";
// One calendar for each permission tested and a last one with no members, in the order that the
// expected ReadOnly values follow. The second has no name, which makes it the case for the
// fallback display name.
const std::string CalendarList = R"({"data":[{"id":"a","name":"Mine","description":"d","permissions":"owner"},
  {"permissions":"co_owner"},{"permissions":"read_write"},{"permissions":"read"},{}]})";

class LiveCalendarTest : public ServiceTest<TKoxQelLiveCalendar> {
 protected:
  // The result of GetItemByID is dereferenced at once, which holds only because the scripted reply
  // is a readable event; a refused read gives nullptr.
  TLiveCalendarItem& ReadEvent() {
    Service.Expect("GET " + Api + "e:1").Headers({BearerHeader}).Reply(Event);
    return *Component.GetItemByID("e:1");
  }

  // Pins the clock to July, when Brussels is at +02:00. The bodies expected below carry that
  // offset even for winter dates, so another date or zone here would change them.
  TFixedTime Summer{"Europe/Brussels", {2014, 7, 1, 12}};
};

TEST_F(LiveCalendarTest, SignsInFromConnectToOnConnected) {
  // This answers the requests that have no expectation of their own. Only the token request gets
  // one, so what the component asks after connecting is refused, and "login failed" follows
  // "connected".
  Service.Otherwise({401, Refusal});
  EXPECT_FALSE(Component.Connect());
  // The leading "=" and the trailing "&" pin the list as the whole value of its parameter, so a
  // scope too many or too few fails the match.
  EXPECT_THAT(Web.Destination(),
              HasSubstr("=wl.basic%2Cwl.calendars%2Cwl.calendars_update%2Cwl.contacts_calendars%2Cwl.offline_access&"));
  Service.Expect("POST https://login.live.com/oauth20_token.srf").Reply(R"({"access_token":"acc3ss"})");
  Callback({"code=c0de"}, "clientid");
  EXPECT_THAT(Events, ElementsAre("token", "connected", "login failed"));
}

TEST_F(LiveCalendarTest, ReadsCalendarsAndWhetherTheyMayBeChanged) {
  Service.Expect("GET " + Api + "me/calendars/?access_token=acc3ss").Headers({}).Reply(CalendarList);
  // The second listing is refused, and the checks that follow it still find the five calendars of
  // the first.
  Service.Expect("GET <*>").Reply(401, Refusal);
  Component.GetCalendars();
  Component.GetCalendars();
  std::vector<bool> readOnly;
  for (const auto& calendar : Component.Calendars) readOnly.push_back(calendar.ReadOnly);
  // owner, co_owner and read_write allow changes. Plain read does not, and a calendar without any
  // permissions member counts as read-only too.
  EXPECT_THAT(readOnly, ElementsAre(false, false, false, true, true));
  const auto& mine = Component.Calendars[0];
  EXPECT_EQ(std::tie(mine.ID, mine.Summary, mine.Description), std::tuple("a", "Mine", "d"));
  // The index in the fallback name counts from zero, so the second calendar is "Calendar 1".
  EXPECT_EQ(Component.Calendars[1].GetDisplayName(), "Calendar 1");
}

TEST_F(LiveCalendarTest, ListsEventsAndKeepsThemWhenRefused) {
  Service
      .Expect("GET " + Api +
              "me/events?access_token=acc3ss&start_time=2014-01-01T00:00:00Z&end_time=2014-02-01T00:00:00Z")
      .Headers({})
      .Reply(R"({"data":[)" + Event + "]}");
  // The start is given as 9 o'clock but the query expects 2014-01-01T00:00:00Z, so only the date
  // part is sent. Without a calendar ID the path is that of "me".
  Component.GetCalendar(TDateTime(2014, 1, 1, 9), TDateTime(2014, 2, 1));
  // The empty end date leaves both bounds out of the query, the given start included. The calendar
  // ID goes into the path escaped.
  Service.Expect("GET " + Api + TrickyInPath + "/events?access_token=acc3ss").Reply(404, Refusal);
  Component.GetCalendar(Tricky, {2014, 1, 1}, {});

  ASSERT_EQ(Component.Items.Count(), 1);
  const auto& event = *Component.Items.Find("e:1");
  EXPECT_EQ(std::tie(event.CalendarID, event.IsRecurrent, event.Recurrence, event.Availability, event.Visibility),
            std::tuple("cal", true, "Weekly", avOutOfOffice, viPrivate));
  EXPECT_EQ(std::tie(event.StartTime, event.Created, event.Updated),
            std::tuple(TDateTime(2014, 1, 6, 12), TDateTime(2014, 1, 1, 8), TDateTime()));
}

TEST_F(LiveCalendarTest, WritesBackWhatItReadAndOnlyWhatChanged) {
  // This reference is held while ReadEvent runs, so it relies on GetItemByID leaving the items
  // already in the list where they are.
  auto& event = Component.Items.Add();
  event.Assign(ReadEvent());
  // Assign does not carry Created over, yet the body expected below still has created_time: what
  // goes back is not rebuilt from the fields alone.
  EXPECT_FALSE(event.Created);
  event.Description = Tricky;
  Service.Expect("PUT " + Api + "e:1").Headers({BearerHeader, JSONHeader});
  Component.Update(event);
  // What the service sent, recurrence included, with the description changed and the visibility that it lacked.
  const auto expected = ReplaceAll(ReplaceAll(Event, "null", '"' + TrickyInJSON + '"'), R"("out_of_office"})",
                                   R"("out_of_office","visibility":"private"})");
  EXPECT_EQ(Service.Requests().back().Body, CompactJSON(expected));

  // The deletion escapes the colon of the ID as %3A and puts the token in the query, whereas the
  // GET and PUT above keep the colon and send the token in a header.
  Service.Expect("DELETE " + Api + "e%3A1?access_token=acc3ss").Headers({});
  Component.Delete(event);
  const auto& earlier = ReadEvent();
  Service.Expect("GET " + Api + "e:1").Reply(404, Refusal);
  EXPECT_EQ(Component.GetItemByID(earlier.ID), nullptr);
}

/// An event as the service sends it, with members that the model does not hold.
const std::string FullEvent = R"({"id":"event.c1.e2","name":"Lunch ","description":"Talk","calendar_id":"c1",
  "from":{"name":"Ann Lee","id":"a1"},"subscription_location":null,"created_time":"2014-01-01T08:00:00+0000",
  "updated_time":"2014-01-02T08:00:00+0000","start_time":"2014-01-06T12:00:00+0000",
  "end_time":"2014-01-06T13:00:00+0000","location":"Rome","is_all_day_event":false,"is_recurrent":false,
  "recurrence":null,"reminder_time":15,"availability":"busy","visibility":"public"})";

// A row names a change, the text of FullEvent that it affects and the text that should replace it.
// The row "nothing" swaps calendar_id for itself, so it expects FullEvent back whole, with members
// such as "from" and "reminder_time". A changed Summary goes out with a space added: "Dinner"
// becomes "Dinner ".
TEST_F(LiveCalendarTest, WritesBackAllThatItReadWithOnlyTheChangedFieldChanged) {
  // A time that the application sets is one of the machine's zone, whose summer offset the clock has.
  const TWriteBackRow<TLiveCalendarItem> rows[] = {
      {"nothing", [](auto&) {}, R"("calendar_id")", R"("calendar_id")"},
      {"Summary", [](auto& e) { e.Summary = "Dinner"; }, R"("Lunch ")", R"("Dinner ")"},
      {"Description", [](auto& e) { e.Description = "Chat"; }, R"("Talk")", R"("Chat")"},
      {"Location", [](auto& e) { e.Location = "Milan"; }, R"("Rome")", R"("Milan")"},
      {"StartTime",
       [](auto& e) {
         // 11:00 on a January day in Brussels is 10:00 UTC, which at the clock's summer offset is
         // written 12:00+02:00. The hour differs from the one set, but the instant is the same.
         e.StartTime = {2014, 1, 6, 11};
       },
       "2014-01-06T12:00:00+0000", "2014-01-06T12:00:00+02:00"},
      {"EndTime",
       [](auto& e) {
         // Likewise 15:00 winter time is 14:00 UTC, written 16:00+02:00.
         e.EndTime = {2014, 1, 6, 15};
       },
       "2014-01-06T13:00:00+0000", "2014-01-06T16:00:00+02:00"},
      {"IsAllDay", [](auto& e) { e.IsAllDay = true; }, R"("is_all_day_event":false)", R"("is_all_day_event":true)"},
      {"Availability", [](auto& e) { e.Availability = avTentative; }, R"("busy")", R"("tentative")"},
      {"Visibility", [](auto& e) { e.Visibility = viPrivate; }, R"("visibility":"public")",
       R"("visibility":"private")"},
      {"Description cleared", [](auto& e) { e.Description.clear(); }, R"("Talk")", R"("")"},
  };
  for (const auto& row : rows) {
    Service.Expect("GET " + Api + "event.c1.e2").Reply(FullEvent);
    // The event is read afresh for each row, so that the change of one row does not show up in the
    // body of the next.
    auto& event = *Component.GetItemByID("event.c1.e2");
    row.Change(event);
    Service.Expect("PUT " + Api + "event.c1.e2").Reply(FullEvent);
    Component.Update(event);
    EXPECT_EQ(Service.Requests().back().Body, CompactJSON(Changed(FullEvent, row))) << row.Field;
  }
}

TEST_F(LiveCalendarTest, AddsAnEventAtTheInstantsMeant) {
  auto& event = Component.Items.Add();
  event.CalendarID = "me";
  // StartTime is left alone and goes out as midnight of the clock's day. 9:00 on 1 December is
  // 08:00 UTC, hence 10:00+02:00 in the body.
  event.EndTime = {2014, 12, 1, 9};
  Service.Expect("POST " + Api + "me/events")
      .Headers({BearerHeader, JSONHeader})
      .Body(R"(<*>"Item 0 "<*>"2014-07-01T00:00:00+02:00"<*>"2014-12-01T10:00:00+02:00"<*>"free"<*>"public"<*>)")
      .Reply(400, Refusal);
  // The 400 must leave the event as it was, so that the same item can be added again below.
  Component.Add(event);
  EXPECT_EQ(event.CalendarID, "me");
  // A success status with a JSON array where an object is due is reported by an exception, not
  // taken for an event.
  Service.Expect("POST <*>").Reply(201, "[]");
  EXPECT_THROW(Component.Add(event), EInvalidCast);
  Service.Expect("POST <*>").Reply(201, Event);
  Component.Add(event);
  // The ID and the calendar come from the answer, but the summary stays "Item 0" although the
  // answer names the event "Lunch ".
  EXPECT_EQ(std::tie(event.ID, event.CalendarID, event.Summary), std::tuple("e:1", "cal", "Item 0"));
}

TEST_F(LiveCalendarTest, TellsWhyACallFailed) {
  const auto answers = AndProxyPage(LiveFailures);

  // An empty list gives "none", so a listing that wrongly cleared the items shows up as a wrong
  // value instead of an access beyond the end.
  const auto first = [](const auto& list) { return list.Count() ? list[0].ID : "none"; };
  TLiveCalendarItem event;  // the listings replace Items
  event.ID = "e:1";
  event.CalendarID = "cal";
  // The last two strings of a row are the value that the call should give after its good answer
  // and after a failed one. For the listings they are equal, since a failure keeps the earlier
  // list; GetItemByID turns to nullptr.
  const TCallRow reads[] = {
      {"GetCalendars",
       "GET " + Api + "me/calendars/?access_token=acc3ss",
       {200, CalendarList},
       [&] {
         Component.GetCalendars();
         return first(Component.Calendars);
       },
       "a",
       "a"},
      {"GetCalendar",
       "GET " + Api + "me/events?access_token=acc3ss",
       {200, R"({"data":[)" + Event + "]}"},
       [&] {
         Component.GetCalendar();
         return first(Component.Items);
       },
       "e:1",
       "e:1"},
      {"GetItemByID",
       "GET " + Api + "e:1",
       {200, Event},
       [&] {
         const auto* found = Component.GetItemByID("e:1");
         return found ? found->ID : "nullptr";
       },
       "e:1",
       "nullptr"},
      {"Update",
       "PUT " + Api + "e:1",
       {200, Event},
       [&] {
         Component.Update(event);
         return event.ID;
       },
       "e:1",
       "e:1"},
  };
  ExpectEachFailureTold(Component, reads, answers);
  const TCallRow add = {"Add",
                        "POST " + Api + "cal/events",
                        {201, Event},
                        [&] {
                          Component.Add(event);
                          return event.ID;
                        },
                        "e:1",
                        "e:1"};
  ExpectEachFailureTold(Component, {&add, 1}, answers);
  // A deletion is answered with 204 and no body; any 2xx counts.
  const TCallRow erase = {"Delete",
                          "DELETE " + Api + "e%3A1?access_token=acc3ss",
                          {204},
                          [&] {
                            Component.Delete(event);
                            return event.ID;
                          },
                          "e:1",
                          "e:1"};
  ExpectEachFailureTold(Component, {&erase, 1}, LiveFailures);
}

TEST_F(LiveCalendarTest, SurvivesHostileAnswers) {
  SweepHostileAnswers(CalendarList, [&] {
    Component.GetCalendars();
    Component.GetCalendar();
  });
  // GetItemByID may return nullptr for a damaged answer, hence the test. An event that was read is
  // added again, so odd values that got into it pass through the writing code as well, and the
  // reply to Add is swept too.
  SweepHostileAnswers(Event, [&] {
    if (auto* event = Component.GetItemByID("e:1")) Component.Add(*event);
  });
}

}  // namespace
}  // namespace kalvern::test
