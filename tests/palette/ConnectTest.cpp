#include "kalvern/personal/gcalendar/VOVizodGCalendar.h"
#include "kalvern/personal/gcontacts/VOVizodGContacts.h"
#include "kalvern/personal/gplaces/VOVizodGPlaces.h"
#include "kalvern/personal/gtasks/VOVizodGTasks.h"
#include "kalvern/personal/livecalendar/VOVizodLiveCalendar.h"
#include "kalvern/personal/livecontacts/VOVizodLiveContacts.h"
#include "kalvern/personal/pryv/VOVizodPryv.h"
#include "kalvern/social/facebook/VOVizodFacebook.h"
#include "kalvern/social/flickr/VOVizodFlickr.h"
#include "kalvern/social/foursquare/VOVizodFourSquare.h"
#include "kalvern/social/linkedin/VOVizodLinkedIn.h"
#include "kalvern/social/picasa/VOVizodPicasa.h"
#include "kalvern/social/twitter/VOVizodTwitter.h"
#include "kalvern/social/youtube/VOVizodYouTube.h"
#include "kalvern/storage/amazon/VOVizodAmazonCloudDrive.h"
#include "kalvern/storage/bitcasa/VOVizodBitCasa.h"
#include "kalvern/storage/box/VOVizodBoxNet.h"
#include "kalvern/storage/datastore/VOVizodDropBoxDataStore.h"
#include "kalvern/storage/dropbox/VOVizodDropBox.h"
#include "kalvern/storage/gdrive/VOVizodGDrive.h"
#include "kalvern/storage/onedrive/VOVizodWinLive.h"
#include "tests/support/ServiceTest.h"

namespace kalvern::test {
namespace {

/// What a user's visit leaves: whether Connect connected, what it threw, whether a login began, and the store.
struct TVisit {
  bool Connected = false;
  std::string Thrown;
  bool LoginBegun = false;
  std::string SentTo;
  TLines Stored;
  TLines Events;

  bool operator==(const TVisit&) const = default;
  friend void PrintTo(const TVisit& visit, std::ostream* os) {
    *os << "connected " << visit.Connected << ", thrown \"" << visit.Thrown << "\", login " << visit.LoginBegun
        << ", sent to \"" << visit.SentTo << "\", stored " << testing::PrintToString(visit.Stored) << ", events "
        << testing::PrintToString(visit.Events);
  }
};

const TLines SignedIn = {"acc3ss", "acc3ss-s3cret", "r3fresh"};
const TLines SignedOut = {"", "", ""};

/// A component whose tokens, and the one more text that it keeps with them, the test sets.
template <class TComponentClass>
struct TSeeded : TExposed<TComponentClass> {
  using TComponentClass::SetExtraData;
};

class ConnectingEveryComponent : public LoopbackTest {
 public:
  /// A user signed in earlier: the tokens are in the store. A fresh component of that user calls Connect while every
  /// GET is answered with `test` and every POST, the token refresh among them, with `refresh`.
  template <class TComponentClass>
  TVisit Visit(const TReply& test, const TReply& refresh, const std::string& extra) {
    {
      TSeeded<TComponentClass> earlier;
      Watch(earlier);
      earlier.FToken_Access = SignedIn[0];
      earlier.FToken_Access_Secret = SignedIn[1];
      earlier.FToken_Refresh = SignedIn[2];
      earlier.SetExtraData(extra);
      earlier.SaveTokens();
    }
    Service.Reset();
    Service.Otherwise([&](const TRequest& request) { return request.Verb == "POST" ? refresh : test; });
    Events.clear();
    TKoxCloudServerController controller;
    TFakeWebApplication web;
    TComponentClass component;
    Watch(component);
    component.SetServerController(&controller);
    component.WebApplication = &web;
    TVisit visit;
    visit.Thrown = Thrown([&] { visit.Connected = component.Connect(); });
    visit.LoginBegun = !controller.Clients[0].ID.empty();
    visit.SentTo = web.SentTo;
    visit.Stored = {Stored("ACCESS_TOKEN"), Stored("ACCESS_TOKEN_SECRET"), Stored("REFRESH_TOKEN")};
    visit.Events = Events;
    Service.Reset();
    return visit;
  }
};

struct TComponentRow {
  std::string Name;
  TVisit (ConnectingEveryComponent::*Visit)(const TReply&, const TReply&, const std::string&);
  /// An answer with which the token test passes.
  std::string Good;
  /// Whether the component asks for a new access token with its refresh token.
  bool Refreshes = false;
  /// How the service refuses the access token, where a 401 is not all it answers.
  std::optional<TReply> Refusal = {};
  /// Its login keeps the tokens until a new one comes.
  bool LoginKeepsTokens = false;
  /// The text that the component keeps with the tokens.
  std::string Extra = {};
};

template <class TComponentClass>
constexpr auto Of = &ConnectingEveryComponent::Visit<TComponentClass>;

// Every GET of a token test, every POST of a refresh, gets the same answer.
TEST_F(ConnectingEveryComponent, BeginsALoginOnlyWhenTheServiceRefusesTheTokens) {
  const std::string amazonEndPoint = Service.Local("https://drive.amazonaws.com/drive/v1");
  const std::vector<TComponentRow> components = {
      {"Box", Of<box::TKoxQelBoxNetDrive>, R"({"type":"user","id":"7"})", true},
      {"Dropbox", Of<dropbox::TKoxQelDropBox>, R"({"uid":12})"},
      {"Dropbox Datastore", Of<datastore::TKoxQelDropBoxDataStore>, R"({"uid":12})"},
      {"Google Drive", Of<gdrive::TKoxQelGDrive>, R"({"kind":"drive#about","name":"Zoë"})", true},
      {"OneDrive", Of<onedrive::TKoxQelOneDrive>, R"({"id":"A!0","name":"root"})", true},
      {"Bitcasa", Of<bitcasa::TKoxQelBitCasa>, R"({"result":{"id":"7"}})"},
      {"Amazon Cloud Drive", Of<amazon::TKoxQelAmazonCloudDrive>,
       R"({"metadataUrl":")" + amazonEndPoint + R"(","contentUrl":")" + amazonEndPoint + R"(","status":"ACTIVE"})",
       true},
      {"Facebook", Of<facebook::TKoxQelFacebook>, R"({"id":"7","name":"Ann"})", false,
       TReply{400, R"({"error":{"message":"Error validating access token","type":"OAuthException","code":190}})"}},
      {"Twitter", Of<twitter::TKoxQelTwitter>, R"({"id":7,"id_str":"7","screen_name":"ann"})"},
      {"LinkedIn", Of<linkedin::TKoxQelLinkedIn>, R"({"id":"7","firstName":"Ann"})"},
      {"Foursquare", Of<foursquare::TKoxQelFourSquare>, R"({"meta":{"code":200},"response":{"user":{"id":"7"}}})"},
      {"Flickr", Of<flickr::TKoxQelFlickr>, R"({"user":{"id":"7@N01","username":{"_content":"ann"}},"stat":"ok"})",
       false, TReply{200, R"({"stat":"fail","code":98,"message":"Invalid auth token"})"}},
      {"Picasa", Of<picasa::TKoxQelPicasa>, R"({"feed":{}})", true},
      {"YouTube", Of<youtube::TKoxQelYouTube>, R"({"kind":"youtube#searchListResponse","items":[]})", true},
      {"Google Contacts", Of<gcontacts::TKoxQelGContacts>, "<feed><id>me@x</id></feed>", true},
      {"Google Calendar", Of<gcalendar::TKoxQelGCalendar>, R"({"kind":"calendar#settings","items":[]})", true},
      {"Google Tasks", Of<gtasks::TKoxQelGTasks>, R"({"kind":"tasks#taskLists","items":[]})", true},
      {"Google Places", Of<gplaces::TKoxQelGPlaces>, R"({"kind":"calendar#settings","items":[]})", true},
      {"Live Contacts", Of<livecontacts::TKoxQelLiveContacts>, R"({"id":"7","name":"Ann"})", true, {}, true},
      {"Live Calendar", Of<livecalendar::TKoxQelLiveCalendar>, R"({"id":"7","name":"Ann"})", true, {}, true},
      {"Pryv", Of<pryv::TKoxQelPryv>, R"({"profile":{}})", false, {}, false, "joe"},
  };
  const TReply unauthorized = {
      401, R"({"error":"invalid_token"})", {"WWW-Authenticate: Bearer error=\"invalid_token\""}};
  const TReply invalidGrant = {400, R"({"error":"invalid_grant","error_description":"Token has been revoked."})"};
  const TReply busy = {503, "<html><body>Service Unavailable</body></html>", {"Retry-After: 60"}};
  const TReply tooMany = {429, R"({"error":"rate_limit_exceeded"})", {"Retry-After: 1"}};
  const TReply tooManyBare = {429, ""};
  const TReply proxyPage = {
      200, "<html><body>Please sign in to the network</body></html>", {"Content-Type: text/html"}};
  const TReply serverError = {500, R"({"error":{"code":500,"message":"Backend Error"}})"};

  struct TCase {
    std::string Name;
    TReply Test, Refresh;
  };
  const std::vector<TCase> outages = {
      {"503 with Retry-After", busy, invalidGrant}, {"429 with Retry-After", tooMany, invalidGrant},
      {"429", tooManyBare, invalidGrant},           {"500", serverError, invalidGrant},
      {"a proxy's page", proxyPage, invalidGrant},
  };
  const std::vector<TCase> refreshOutages = {
      {"a refresh that answers 503", unauthorized, busy},
      {"a refresh that answers 429", unauthorized, tooMany},
      {"a refresh that answers a proxy's page", unauthorized, proxyPage},
  };
  for (const auto& row : components) {
    SCOPED_TRACE(row.Name);
    const auto visit = [&](const TReply& test, const TReply& refresh) {
      return (this->*row.Visit)(test, refresh, row.Extra);
    };
    EXPECT_EQ(visit({200, row.Good}, invalidGrant),
              (TVisit{.Connected = true, .Thrown = "(nothing thrown)", .Stored = SignedIn, .Events = {"connected"}}));
    const auto login = visit(row.Refusal.value_or(unauthorized), invalidGrant);
    EXPECT_TRUE(login.LoginBegun && !login.Connected && login.Thrown == "(nothing thrown)");
    EXPECT_EQ(login.Stored, row.LoginKeepsTokens ? SignedIn : SignedOut);

    // As when the service cannot be reached: Connect throws, and all stays as it was.
    const auto kept = [](const TVisit& outcome) {
      return outcome.Thrown != "(nothing thrown)" && !outcome.Connected && !outcome.LoginBegun &&
             outcome.SentTo.empty() && outcome.Stored == SignedIn && outcome.Events.empty();
    };
    for (const auto& [name, test, refresh] : outages) EXPECT_PRED1(kept, visit(test, refresh)) << name;
    for (const auto& [name, test, refresh] : refreshOutages) {
      const auto outcome = visit(test, refresh);
      if (row.Refreshes) {
        EXPECT_PRED1(kept, outcome) << name;
      } else {
        EXPECT_EQ(std::tie(outcome.Connected, outcome.LoginBegun, outcome.Stored, outcome.Events),
                  std::tie(login.Connected, login.LoginBegun, login.Stored, login.Events))
            << name << " goes unasked";
      }
    }
  }
}

}  // namespace
}  // namespace kalvern::test
