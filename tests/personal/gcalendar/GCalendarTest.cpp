/*
 * Runs the calendar component against a scripted HTTP service: a test states the request it
 * expects and the reply to give, calls the component, and checks the model that was filled or the
 * request that was sent. The JSON constants are shared, so an edit to one of them moves the
 * expected values of several tests. The fixture fixes the clock and the time zone, on which the
 * offsets in the expected requests depend. In the write-back tests the expected body is made from
 * the same constant that the component has read.
 */
#include "kalvern/personal/gcalendar/VOVizodGCalendar.h"
#include "tests/support/FailedCalls.h"
#include "tests/support/WriteBack.h"

namespace kalvern::test {
namespace {

using namespace gcalendar;

const std::string Api = "https://www.googleapis.com/calendar/v3/";
const std::string Refusal = R"({"error":{"code":401,"message":"Invalid Credentials"}})";
// Several tests rely on its odd parts: the null description is written back as an empty text, the
// empty second override is read as a reminder with default values, and the offset -07:00 differs
// from the fixture's zone, so that a rewritten time can be told from an untouched one.
const std::string Event = R"({"kind":"calendar#event","id":"e1","etag":"\"7\"","status":"tentative","colorId":"4",
  "summary":"Lunch","description":null,"location":"Rome","sequence":2,"visibility":"private","recurringEventId":"r",
  "created":"2014-05-01T08:00:00.000Z","recurrence":["RRULE:FREQ=WEEKLY;BYDAY=MO,TU","EXDATE:20140513"],
  "start":{"dateTime":"2014-05-06T12:00:00-07:00"},"end":{"dateTime":"2014-05-06T13:00:00-07:00"},
  "attendees":[{"email":"a@b.c","displayName":"Ann","responseStatus":"accepted"}],
  "reminders":{"useDefault":false,"overrides":[{"method":"email","minutes":30},{}]}})";
// The second calendar has no summary and no foreground colour, which brings out what the model
// gives for missing values.
const std::string CalendarList = R"({"items":[{"id":"me@x","summary":"Mine","primary":true,"colorId":"14",
  "backgroundColor":"#A0B1C2","defaultReminders":[{"method":"sms","minutes":5}]},{"id":"other","colorId":"24"}]})";
const std::string Palettes = R"({"kind":"calendar#colors","calendar":{"1":{"background":"#010203"},"30":{}},
  "event":{"2":{"foreground":"#ffffff"},"1":{}}})";

class GCalendarTest : public ServiceTest<TKoxQelGCalendar> {
 protected:
  // Fetches the event through the component, so that it carries whatever a real read leaves in it.
  // The pointer is dereferenced at once, which holds because the reply is a good event; after a
  // refused request GetItemByID returns null.
  TGCalendarItem& ReadEvent() {
    Service.Expect("GET " + Api + "calendars/cal/events/e1?key=KEY").Headers({BearerHeader, JSONHeader}).Reply(Event);
    return *Component.GetItemByID("cal", "e1");
  }

  // Brussels is at +02:00 in July and at +01:00 in January. A time that a test sets itself is
  // expected with +02:00, and a new event takes its date from this clock.
  TFixedTime Summer{"Europe/Brussels", {2014, 7, 1, 12}};
};

// Without a token Connect returns false and sends the browser to the sign-in page. The code in the
// callback is then exchanged for a token, which brings the first two events. The login after them
// fails, because requests without an expectation of their own get the 401 from Otherwise.
TEST_F(GCalendarTest, SignsInFromConnectToOnConnected) {
  Service.Otherwise({401, Refusal});
  EXPECT_FALSE(Component.Connect());
  EXPECT_THAT(Web.Destination(), HasSubstr("gmail.send+https%3A%2F%2Fwww.googleapis.com%2Fauth%2Fcalendar&state="));
  Service.Expect("POST https://accounts.google.com/o/oauth2/token").Reply(R"({"access_token":"acc3ss"})");
  Callback({"code=c0de"});
  EXPECT_THAT(Events, ElementsAre("token", "connected", "login failed"));
  // The token reply named no lifetime, so the component has to ask the service for it.
  Service.Expect("GET https://www.googleapis.com/oauth2/v1/tokeninfo?access_token=acc3ss")
      .Reply(R"({"expires_in":59})");
  EXPECT_EQ(Component.AccessTokenLifeTime(), 59);
}

// Colours turn from #RRGGBB into a number with blue in the highest byte: #A0B1C2 becomes 0xC2B1A0.
// A missing foreground reads as clNone, and a calendar without a summary is displayed by its
// index, here 1.
TEST_F(GCalendarTest, ReadsCalendarsAndPalettes) {
  Service.Expect("GET " + Api + "users/me/calendarList?key=KEY")
      .Headers({BearerHeader, JSONHeader})
      .Reply(CalendarList);
  Component.GetCalendars();
  const auto &mine = Component.Calendars[0], &other = Component.Calendars[1];
  EXPECT_EQ(std::tie(mine.ID, mine.Primary, mine.Color, mine.BackgroundColor),
            std::tuple("me@x", true, ccBlue, 0xC2B1A0));
  EXPECT_EQ(mine.DefaultReminders[0].Method, rmSMS);
  EXPECT_EQ(std::tuple(other.Color, other.ForeGroundColor, other.GetDisplayName()),
            std::tuple(ccGray, clNone, "Calendar 1"));

  Service.Expect("GET " + Api + "colors?key=KEY").Reply(Palettes);
  Component.GetColors();
  // A refusal treats the two results differently: GetColors leaves the palettes as they were read,
  // while GetCalendars leaves an empty list.
  Service.Otherwise({401, Refusal});
  Component.GetColors();
  Component.GetCalendars();
  EXPECT_EQ(Component.Calendars.Count(), 0);
  // Of the two calendar entries in the reply, 1 and 30, the second leaves no element behind.
  ASSERT_EQ(Component.CalendarColors.Count(), 1);
  EXPECT_EQ(Component.CalendarColors[0].BackgroundColor, 0x030201);
  // Colour 2 stands at index 1 although the reply lists it first, so its place follows its number
  // and not the order of the reply.
  EXPECT_EQ(std::tie(Component.ItemColors[1].ID, Component.ItemColors[1].ForegroundColor), std::tuple(2, 0xFFFFFF));
}

// The bounds must keep their instants. Nine o'clock in Brussels in January is 08:00 UTC; with the
// offset of the fixed July day that is 10:00+02:00, and 09:00+02:00 would be an hour too early.
// The July bound keeps its nine o'clock.
TEST_F(GCalendarTest, FiltersByTheInstantsMeant) {
  const std::string query = "/events?key=KEY&singleEvents=True&orderBy=startTime&maxResults=5";
  const TDateTime winter(2014, 1, 10, 9), summer(2014, 7, 10, 9);
  Service
      .Expect("GET " + Api + "calendars/primary" + query +
              "&timeMin=2014-01-10T10%3A00%3A00%2B02%3A00&timeMax=2014-07-10T09%3A00%3A00%2B02%3A00")
      .Reply(R"({"items":[1,)" + Event + "]}");
  // The first item of the reply is the bare number 1, which is passed over, so one event remains.
  // The overload without a calendar asks for primary and notes that name in the events it reads.
  Component.GetCalendar(winter, summer, 5);
  ASSERT_EQ(Component.Items.Count(), 1);
  EXPECT_EQ(Component.Items.GetItemByID("e1")->CalendarID, "primary");

  Service.Expect("GET " + Api + "calendars/x" + query + "&updatedMin=2014-07-10T09%3A00%3A00%2B02%3A00")
      .Reply(401, Refusal);
  // With a single time the filter is the last update and not the start. The refusal also empties
  // the list that the call before had filled.
  Component.GetCalendar("x", summer, 5);
  EXPECT_EQ(Component.Items.Count(), 0);
  Service.Expect("GET " + Api + "calendars/" + TrickyEncoded + query);
  // With an empty upper bound neither bound is sent: the expected address has no timeMin, though a
  // start was given. The calendar's name is encoded because it stands within the path.
  Component.GetCalendar(Tricky, winter, {}, 5);
}

TEST_F(GCalendarTest, WritesBackWhatItReadAndOnlyWhatChanged) {
  auto& event = ReadEvent();
  EXPECT_EQ(std::tie(event.Status, event.Color, event.ETag, event.RecurringID),
            std::tuple(stTentative, icRed, "\"7\"", "r"));
  // Times are read as the clock time in the text, without conversion to the local zone:
  // 12:00:00-07:00 gives twelve o'clock.
  EXPECT_EQ(std::tie(event.StartTime, event.Created), std::tuple(TDateTime(2014, 5, 6, 12), TDateTime(2014, 5, 1, 8)));
  // The lines are joined with commas into one text. Writing has to split it at the right comma
  // again, since BYDAY=MO,TU contains one of its own.
  EXPECT_EQ(event.Recurrence, "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,EXDATE:20140513");
  EXPECT_EQ(event.Attendees[0].Status, rsAccepted);

  event.Summary = Tricky;
  // A time set by the caller goes out with the local offset, +02:00 in May, while the untouched
  // start keeps its -07:00.
  event.EndTime = {2014, 5, 6, 23};
  Service.Expect("PUT " + Api + "calendars/cal/events/e1?key=KEY").Headers({BearerHeader, JSONHeader});
  Component.Update(event);
  // The replacements turn the event as read into the body as sent. Besides the two changes, the
  // sequence rises from 2 to 3 and is sent as text, null becomes an empty text, and the empty
  // override is filled in with popup and 10 minutes.
  auto expected = ReplaceAll(Event, R"("Lunch")", '"' + TrickyInJSON + '"');
  expected = ReplaceAll(expected, "null", R"("")");
  expected = ReplaceAll(expected, R"("sequence":2)", R"("sequence":"3")");
  expected = ReplaceAll(expected, "13:00:00-07:00", "23:00:00+02:00");
  expected = ReplaceAll(expected, R"({"method":"email","minutes":30},{})",
                        R"({"method":"email","minutes":"30"},{"method":"popup","minutes":"10"})");
  EXPECT_EQ(Service.Requests().back().Body, CompactJSON(expected));

  // A deletion carries the token in its address as well as in the header.
  Service.Expect("DELETE " + Api + "calendars/cal/events/e1?key=KEY&access_token=acc3ss").Headers({BearerHeader});
  Component.Delete(event);
}

/// An event as the service sends it, with members that the model does not hold.
const std::string FullEvent = R"({"kind":"calendar#event","etag":"\"3181\"","id":"e2","status":"confirmed",
  "htmlLink":"https://www.google.com/calendar/event?eid=ZTI","created":"2014-05-01T08:00:00.000Z",
  "updated":"2014-05-02T09:00:00.000Z","summary":"Lunch","description":"Talk","location":"Rome","colorId":"4",
  "creator":{"email":"me@x.com","self":true},"organizer":{"email":"me@x.com","self":true},
  "start":{"dateTime":"2014-05-06T12:00:00-07:00","timeZone":"America/Los_Angeles"},
  "end":{"dateTime":"2014-05-06T13:00:00-07:00","timeZone":"America/Los_Angeles"},
  "recurrence":["RRULE:FREQ=WEEKLY;BYDAY=TU"],"transparency":"transparent","visibility":"private",
  "iCalUID":"e2@google.com","sequence":3,"attendees":[
  {"email":"ann@x.com","displayName":"Ann","responseStatus":"accepted","optional":true,"comment":"late"},
  {"email":"bob@x.com","displayName":"Bob","organizer":true,"responseStatus":"needsAction","additionalGuests":2}],
  "guestsCanInviteOthers":false,"reminders":{"useDefault":false,"overrides":[{"method":"email","minutes":30}]}})";

TEST_F(GCalendarTest, WritesBackAllThatItReadWithOnlyTheChangedFieldChanged) {
  // This must match FullEvent to the character, line break included, or the rows that use it would
  // not find the text they replace.
  const std::string times = R"("start":{"dateTime":"2014-05-06T12:00:00-07:00","timeZone":"America/Los_Angeles"},
  "end":{"dateTime":"2014-05-06T13:00:00-07:00","timeZone":"America/Los_Angeles"})";
  // A row names the field, makes the change, and gives a piece of the expected body with the text
  // that takes its place. The old text is looked for in `read`, in which the minutes are text
  // already, hence "minutes":"30" in the row of the default reminders. The first row replaces a
  // text with itself and so checks an untouched event. An all-day event loses its clock times but
  // keeps the zone, and default reminders drop the overrides.
  const TWriteBackRow<TGCalendarItem> rows[] = {
      {"nothing", [](auto&) {}, R"("kind")", R"("kind")"},
      {"Summary", [](auto& e) { e.Summary = "Dinner"; }, R"("Lunch")", R"("Dinner")"},
      {"Description", [](auto& e) { e.Description = "Chat"; }, R"("Talk")", R"("Chat")"},
      {"Location", [](auto& e) { e.Location = "Milan"; }, R"("Rome")", R"("Milan")"},
      {"StartTime",
       [](auto& e) {
         // The new time gets the offset of the test's clock, while the timeZone beside it stays
         // America/Los_Angeles.
         e.StartTime = {2014, 5, 6, 20};
       },
       "12:00:00-07:00", "20:00:00+02:00"},
      {"EndTime",
       [](auto& e) {
         e.EndTime = {2014, 5, 6, 23};
       },
       "13:00:00-07:00", "23:00:00+02:00"},
      {"IsAllDay", [](auto& e) { e.IsAllDay = true; }, times,
       R"("start":{"timeZone":"America/Los_Angeles","date":"2014-05-06"},)"
       R"("end":{"timeZone":"America/Los_Angeles","date":"2014-05-06"})"},
      {"Visibility", [](auto& e) { e.Visibility = viPublic; }, R"("private")", R"("public")"},
      {"Color", [](auto& e) { e.Color = icBlue; }, R"("colorId":"4")", R"("colorId":"1")"},
      {"Recurrence", [](auto& e) { e.Recurrence = "RRULE:FREQ=DAILY"; }, "WEEKLY;BYDAY=TU", "DAILY"},
      // Another address is another guest, who has none of the first one's answers and flags.
      {"Attendees[0].Email", [](auto& e) { e.Attendees[0].Email = "ann@y.com"; },
       R"("ann@x.com","displayName":"Ann","responseStatus":"accepted","optional":true,"comment":"late")",
       R"("ann@y.com","displayName":"Ann")"},
      {"Attendees[1].Email", [](auto& e) { e.Attendees[1].Email = "rob@x.com"; },
       R"("bob@x.com","displayName":"Bob","organizer":true,"responseStatus":"needsAction","additionalGuests":2)",
       R"("rob@x.com","displayName":"Bob")"},
      {"Attendees[1].Summary", [](auto& e) { e.Attendees[1].Summary = "Robert"; }, R"("Bob")", R"("Robert")"},
      {"Attendees, one deleted", [](auto& e) { e.Attendees.Delete(0); },
       R"({"email":"ann@x.com","displayName":"Ann","responseStatus":"accepted","optional":true,"comment":"late"},)",
       ""},
      {"Reminders", [](auto& e) { e.Reminders[0].Method = rmPopup; }, R"("email","minutes")", R"("popup","minutes")"},
      {"UseDefaultReminders", [](auto& e) { e.UseDefaultReminders = true; },
       R"("useDefault":false,"overrides":[{"method":"email","minutes":"30"}])", R"("useDefault":true)"},
      {"TimeZone", [](auto& e) { e.TimeZone = "Europe/Rome"; }, times,
       ReplaceAll(times, "America/Los_Angeles", "Europe/Rome")},
      {"Recurrence cleared", [](auto& e) { e.Recurrence.clear(); }, R"("recurrence":["RRULE:FREQ=WEEKLY;BYDAY=TU"],)",
       ""},
  };
  // The service's own forms, in which the event goes back whatever changed: the next sequence, the minutes as text.
  const auto read =
      ReplaceAll(ReplaceAll(FullEvent, R"("sequence":3)", R"("sequence":"4")"), R"("minutes":30)", R"("minutes":"30")");
  for (const auto& row : rows) {
    // The event is read anew for each row, so that changes do not add up and the sequence starts
    // from 3 again.
    Service.Expect("GET " + Api + "calendars/cal/events/e2?key=KEY").Reply(FullEvent);
    auto& event = *Component.GetItemByID("cal", "e2");
    row.Change(event);
    Service.Expect("PUT " + Api + "calendars/cal/events/e2?key=KEY").Reply(FullEvent);
    Component.Update(event);
    // The whole body is compared, so a row also fails when a field that it does not name has
    // changed.
    EXPECT_EQ(Service.Requests().back().Body, CompactJSON(Changed(read, row))) << row.Field;
  }
}

TEST_F(GCalendarTest, LosesNothingOfAnEventThatItWritesBackUnchanged) {
  Service.Expect("GET " + Api + "calendars/cal/events/e2?key=KEY").Reply(FullEvent);
  auto& event = *Component.GetItemByID("cal", "e2");
  TGCalendarItem copy;
  // The copy has to carry along what the model has no field for, or updating from a copy would
  // drop it.
  copy.Assign(event);
  Service.Expect("PUT <*>");
  Service.Expect("PUT <*>");
  Component.Update(event);
  Component.Update(copy);
  const auto requests = Service.Requests();
  // Request 0 is the read, 1 the update of the event and 2 that of its copy.
  EXPECT_THAT(LostJSON(FullEvent, requests[1].Body), IsEmpty());
  EXPECT_THAT(LostJSON(FullEvent, requests[2].Body), IsEmpty());
}

TEST_F(GCalendarTest, AddsAnEventAndKeepsItWhenRefused) {
  auto& event = Component.Items.Add();
  event.IsAllDay = true;
  event.TimeZone = "Europe/Rome";
  // This reminder does not appear in the body: a new event uses the default reminders, and then
  // its own are not sent.
  event.Reminders.Add();
  // No calendar is named, so the event goes to primary. Writing adds one to the sequence, so the
  // -1 of a new event is sent as 0.
  Service.Expect("POST " + Api + "calendars/primary/events?key=KEY")
      .Body(R"(<*>"summary": "Item 0"<*>"start": { "date": "2014-07-01" }<*>"sequence": "0"<*>"public" )"
            "\r\n, \"reminders\": {\"useDefault\": true\r\n}\r\n}")
      .Reply(401, Refusal);
  Component.Add(event);
  // A refusal leaves the event as it was. Had the sequence been raised in the object, a second try
  // would send 1 in place of 0.
  EXPECT_EQ(std::tie(event.Summary, event.Sequence), std::tuple("Item 0", -1));

  // The same start is now sent as local midnight, not as the noon of the test's clock.
  event.IsAllDay = false;
  Service.Expect("POST <*>")
      .Body(R"(<*>{ "dateTime": "2014-07-01T00:00:00+02:00", "timeZone": "Europe/Rome" }<*>)")
      .Reply(Event);
  // A good reply is read into the event, which gets its ID from there.
  Component.Add(event);
  EXPECT_EQ(event.ID, "e1");
  Service.Expect("GET <*>").Reply(404, Refusal);
  EXPECT_EQ(Component.GetItemByID("cal", "gone"), nullptr);
}

TEST_F(GCalendarTest, ReadsALoneRuleAndPassesOverListsThatAreNone) {
  auto& event = ReadEvent();
  // ReadEvent leaves one guest and two reminders. Here the guests come as an object and the
  // overrides as a number, so both lists stay as they were instead of being emptied. The
  // recurrence, a text where a list is usual, is taken whole.
  event.FromJSON(TJSONValue::Parse(R"({"recurrence":"RRULE:FREQ=DAILY","attendees":{},"reminders":{"overrides":1}})"));
  EXPECT_EQ(std::tuple(event.Recurrence, event.Attendees.Count(), event.Reminders.Count()),
            std::tuple("RRULE:FREQ=DAILY", 1, 2));
  EXPECT_NO_THROW(Component.Calendars.Add().FromJSON(TJSONValue::Parse(R"({"defaultReminders":""})")));
}

TEST_F(GCalendarTest, AssignsAllButWhatTheServiceDecides) {
  auto& copy = Component.Items.Add();
  // The event read is tentative and has an etag and the sequence 2. The copy takes its ID but
  // keeps the state of a new event in these three.
  Component.Items.SetItem(0, ReadEvent());
  EXPECT_EQ(std::tie(copy.ID, copy.ETag, copy.Sequence, copy.Status), std::tuple("e1", "", -1, stConfirmed));
  // The guests must belong to the copy; an owner that still led to the source would be left
  // hanging once the source is freed.
  EXPECT_EQ(copy.Attendees[0].FindOwner<TGCalendarItem>(), &copy);
  // The offset goes along with the copy, so an unchanged start is written as it was received and
  // not at +02:00.
  EXPECT_THAT(copy.ToJSON().Text(), HasSubstr("12:00:00-07:00"));
}

TEST_F(GCalendarTest, TellsWhyEachCallFailed) {
  // Add and Update share this event, so its calendar and ID must be those in the addresses of the
  // rows. The reply to Add has the same ID, and the row for Update still fits after it.
  TGCalendarItem event;
  event.CalendarID = "cal";
  event.ID = "e1";
  const std::string google = "https://www.googleapis.com/oauth2/v1/";
  const TCallRow calls[] = {
      {"GetCalendars",
       "GET " + Api + "users/me/calendarList?key=KEY",
       {200, CalendarList},
       [&] { Component.GetCalendars(); }},
      {"GetCalendar",
       "GET " + Api + "calendars/cal/events?key=KEY<*>",
       {200, R"({"items":[]})"},
       [&] { Component.GetCalendar("cal"); }},
      {"GetColors", "GET " + Api + "colors?key=KEY", {200, Palettes}, [&] { Component.GetColors(); }},
      {"GetItemByID",
       "GET " + Api + "calendars/cal/events/e1?key=KEY",
       {200, Event},
       [&] { Component.GetItemByID("cal", "e1"); }},
      {"GetUserInfo",
       "GET " + google + "userinfo?access_token=acc3ss",
       {200, R"({"id":"1","name":"Me"})"},
       [&] { Component.GetUserInfo(); }},
      {"AccessTokenLifeTime",
       "GET " + google + "tokeninfo?access_token=acc3ss",
       {200, R"({"expires_in":59})"},
       [&] { Component.AccessTokenLifeTime(); }},
      {"Add", "POST " + Api + "calendars/cal/events?key=KEY", {200, Event}, [&] { Component.Add(event); }},
      {"Update", "PUT " + Api + "calendars/cal/events/e1?key=KEY", {200, Event}, [&] { Component.Update(event); }},
  };
  ExpectEachFailureTold(Component, calls, AndProxyPage(GoogleFailures));
  // A deletion has no result to tell Google's answer from another 2xx.
  const TCallRow deletion = {
      "Delete", "DELETE " + Api + "calendars/cal/events/e1?key=KEY&access_token=acc3ss", {204}, [&] {
        Component.Delete(event);
      }};
  ExpectEachFailureTold(Component, {&deletion, 1}, GoogleFailures);
}

TEST_F(GCalendarTest, SurvivesHostileAnswers) {
  SweepHostileAnswers(CalendarList, [&] { Component.GetCalendars(); });
  SweepHostileAnswers(Palettes, [&] { Component.GetColors(); });
  // One answer serves both calls: the first reads its items, the second its expires_in.
  SweepHostileAnswers(R"({"items":[{}],"expires_in":1})", [&] {
    Component.GetCalendar("x");
    Component.AccessTokenLifeTime();
  });
  SweepHostileAnswers(Event, [&] {
    // A damaged answer may give no event, hence the test for null. An event that does come out is
    // sent again, so the writer too must cope with what the reader let in.
    if (auto* event = Component.GetItemByID("cal", "e1")) Component.Add(*event);
  });
}

}  // namespace
}  // namespace kalvern::test
