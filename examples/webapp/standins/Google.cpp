/*
 * Serves a fixed list of calendar events, whose dates move along with the current day. Authorized
 * supplies the account name, by which ListEvents picks the events before it writes them as JSON.
 * Nothing here changes between requests except the clock.
 */
#include <kalvern/core/helpers/DateHelpers.h>
#include <kalvern/core/wire/Hosts.h>

#include "standins/StandIn.h"

namespace webapp {
namespace {

using namespace kalvern;

struct TEvent {
  std::string_view Account, Summary, Location;
  // Counted from the day of the request, so 0 is today.
  int DaysAhead;
  /// Empty for a whole day.
  std::string_view From = {}, To = {};
};

constexpr TEvent Events[] = {
    {"Ada", "Design review", "Room 2", 0, "10:00", "11:00"},
    {"Ada", "Lunch with Charles", "The Copper Kettle", 1, "12:30", "13:30"},
    {"Ada", "Release day", "", 3},
    {"Ada", "Talk: engines & looms", "Main hall", 6, "16:00", "17:30"},
    {"Ada", "Piano lesson", "", 9, "18:00", "18:45"},
    {"Ben", "Farmers' market", "Town square", 2, "08:00", "10:00"},
    {"Ben", "Baking course", "", 5},
};

// The clock's text decides the form: "10:00" gives a dateTime with ":00Z" added, so it is in UTC,
// and an empty one gives a date alone.
TJSONText Time(int daysAhead, std::string_view clock) {
  const auto date = TDateHelpers::DateToIso(Now() + std::chrono::days(daysAhead));
  return clock.empty() ? TJSONText(R"({"date":"{}"})", date) : TJSONText(R"({"dateTime":"{}T{}:00Z"})", date, clock);
}

void ListEvents(const std::string& account, const Request&, Response& response) {
  std::vector<TJSONText> items;
  for (const auto& event : Events) {
    if (event.Account != account) continue;
    // The ID is the event's position among those of its account, from 0. The end of a whole day is
    // exclusive in Google's calendar, so it falls one day later: "Release day" starts 3 days ahead
    // and ends 4 days ahead. An event with hours ends on the day it starts.
    items.push_back(TJSONText(R"({"id":"{}","summary":"{}","location":"{}","start":{},"end":{}})", items.size(),
                              event.Summary, event.Location, Time(event.DaysAhead, event.From),
                              Time(event.DaysAhead + (event.To.empty() ? 1 : 0), event.To)));
  }
  const auto write = [](TJSONText& to, const TJSONText& item) { to.Add("{}", item); };
  SendJSON(response, 200, TJSONText(R"({"kind":"calendar#events","items":[)").AddEach(items, ",", write).Add("]}"));
}

void Settings(const std::string&, const Request&, Response& response) {
  SendJSON(response, 200, TJSONText(R"({"kind":"calendar#settings"})"));
}

void UserInfo(const std::string& account, const Request&, Response& response) {
  SendJSON(response, 200, TJSONText(R"({"id":"{}","name":"{}"})", LowerCase(account), account));
}

}  // namespace

std::unique_ptr<TStandIn> StandInForGoogle(const std::string& Callback) {
  auto google = std::make_unique<TStandIn>("Google", Callback);
  google->AddOAuth2("/o/oauth2/auth", "/o/oauth2/token");
  google->Server.Get("/oauth2/v1/userinfo", google->Authorized(UserInfo))
      .Get("/calendar/v3/users/me/settings", google->Authorized(Settings))
      .Get("/calendar/v3/calendars/primary/events", google->Authorized(ListEvents));
  google->Server.Start();
  Hosts.Google.Accounts = Hosts.Google.Api = google->Host();
  return google;
}

}  // namespace webapp
