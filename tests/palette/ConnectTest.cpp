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

const TLines SignedOut(5, "");

/// A component of the palette, bound to the user's session as an application binds it.
using TMake = std::unique_ptr<TVOVizodBase> (*)(TKoxCloudServerController&, TFakeWebApplication&);

template <class TComponentClass>
std::unique_ptr<TVOVizodBase> Make(TKoxCloudServerController& controller, TFakeWebApplication& web) {
  auto component = std::make_unique<TComponentClass>();
  component->SetServerController(&controller);
  component->WebApplication = &web;
  return component;
}

/// A service's login on the stand-in: what it answers, in order, to the requests of DoAuth and of the callback, and
/// the fields of the callback that it sends the browser back with, beside the routing key.
struct TLogin {
  std::vector<std::pair<std::string, TReply>> Answers;
  TStringList Callback;
  std::string KeyField = "state";
};

struct TComponentRow {
  std::string Name;
  TMake Make;
  TLogin Login;
  /// An answer with which the token test passes.
  std::string Good;
  /// Whether the component asks for a new access token with its refresh token.
  bool Refreshes = false;
  /// How the service refuses the access token, as its reference documents; empty for a plain 401.
  std::vector<TReply> Refused = {};
  /// The limits, quotas and outages of the reference that it words in an answer of its own.
  std::vector<TReply> Kept = {};
  /// Its login keeps the tokens until a new one comes.
  bool LoginKeepsTokens = false;
  /// The callback address that the application configures, where the component needs one.
  std::string CallBack = {};
};

class ConnectingEveryComponent : public LoopbackTest {
 protected:
  /// A user signs in through the component's own login; SignedIn becomes what the store holds then.
  void SignIn(const TComponentRow& row) {
    SignOut(row);
    for (const auto& [line, reply] : row.Login.Answers) {
      Service.Expect(line).Reply(reply.Status, reply.Body, reply.Headers);
    }
    Service.Otherwise(TReply{404});  // what a login reads of the user, which Connect needs not
    TKoxCloudServerController controller;
    TFakeWebApplication web;
    const auto component = Bound(row, controller, web);
    component->DoAuth();
    auto fields = row.Login.Callback;
    fields.Add(row.Login.KeyField + '=' + controller.Clients[0].ID);
    controller.ProcessRequest(fields);
    Service.Verify();
    Service.Reset();
    SignedIn = Store();
    EXPECT_NE(SignedIn, SignedOut) << "The login stored no token";
  }

  /// That user comes back: a fresh component calls Connect while every GET is answered with `test` and every POST,
  /// the token refresh among them, with `refresh`.
  TVisit Visit(const TComponentRow& row, const TReply& test, const TReply& refresh) {
    SignIn(row);
    Service.Otherwise([&](const TRequest& request) { return request.Verb == "POST" ? refresh : test; });
    Events.clear();
    TKoxCloudServerController controller;
    TFakeWebApplication web;
    const auto component = Bound(row, controller, web);
    TVisit visit;
    visit.Thrown = Thrown([&] { visit.Connected = component->Connect(); });
    visit.LoginBegun = !controller.Clients[0].ID.empty();
    visit.SentTo = web.SentTo;
    visit.Stored = Store();
    visit.Events = Events;
    Service.Reset();
    return visit;
  }

  /// What a component of a user who never signed in sends: from Connect, and from DoAuth alone. Each request as its
  /// verb and its address without the query, which holds the login's nonces.
  std::pair<TLines, TLines> Unsigned(const TComponentRow& row) {
    const auto sent = [&](const std::function<void(TVOVizodBase&)>& step) {
      SignOut(row);
      Service.Otherwise(TReply{401});
      TKoxCloudServerController controller;
      TFakeWebApplication web;
      const auto component = Bound(row, controller, web);
      step(*component);
      TLines lines;
      for (const auto& request : Service.Requests()) {
        lines.push_back(request.Verb + ' ' + request.URL.substr(0, request.URL.find('?')));
      }
      Service.Reset();
      return lines;
    };
    return {sent([](TVOVizodBase& component) { component.Connect(); }),
            sent([](TVOVizodBase& component) { component.DoAuth(); })};
  }

  TLines SignedIn;

 private:
  /// Leaves the store as the previous user's sign-out does, and the stand-in without a script.
  void SignOut(const TComponentRow& row) {
    TKoxCloudServerController controller;
    TFakeWebApplication web;
    Bound(row, controller, web)->ClearTokens();
    Service.Reset();
  }

  std::unique_ptr<TVOVizodBase> Bound(const TComponentRow& row, TKoxCloudServerController& controller,
                                      TFakeWebApplication& web) {
    auto component = row.Make(controller, web);
    Watch(*component);
    if (!row.CallBack.empty()) component->App.CallBackURL = row.CallBack;
    return component;
  }

  TLines Store() const {
    return {Stored("ACCESS_TOKEN"), Stored("ACCESS_TOKEN_SECRET"), Stored("AUTH_TOKEN"), Stored("AUTH_TOKEN_SECRET"),
            Stored("REFRESH_TOKEN")};
  }
};

// The bodies of the services' error pages and guides, as they answer the token test.

/// An error of Google's JSON APIs, as its error guides for Calendar and Drive and YouTube's show them.
TReply Google(int status, const std::string& domain, const std::string& reason, const std::string& message) {
  return {status, R"({"error":{"errors":[{"domain":")" + domain + R"(","reason":")" + reason + R"(","message":")" +
                      message + R"("}],"code":)" + std::to_string(status) + R"(,"message":")" + message + "\"}}"};
}
/// An error of Facebook's Graph API, as its error handling guide shows them.
TReply Facebook(int status, int code, const std::string& message, const std::string& more = "") {
  return {status, R"({"error":{"message":")" + message + R"(","type":"OAuthException",)" + more + R"("code":)" +
                      std::to_string(code) + R"(,"fbtrace_id":"F7aB"}})"};
}
TReply Foursquare(int status, const std::string& type, const std::string& detail) {
  return {status, R"({"meta":{"code":)" + std::to_string(status) + R"(,"errorType":")" + type + R"(","errorDetail":")" +
                      detail + R"(","requestId":"5"},"response":{}})"};
}
TReply Twitter(int status, int code, const std::string& message) {
  return {status, R"({"errors":[{"code":)" + std::to_string(code) + R"(,"message":")" + message + "\"}]}"};
}

const std::vector<TReply> GoogleRefused = {
    Google(401, "global", "authError", "Invalid Credentials"),
    Google(403, "global", "insufficientPermissions", "Insufficient Permission"),
    // An Atom feed's refusal, which says nothing more than its status.
    {403, "<HTML><BODY>Forbidden</BODY></HTML>", {"Content-Type: text/html"}},
};
const std::vector<TReply> GoogleKept = {
    Google(403, "usageLimits", "userRateLimitExceeded", "User Rate Limit Exceeded"),
    Google(403, "usageLimits", "rateLimitExceeded", "Rate Limit Exceeded"),
    Google(403, "usageLimits", "dailyLimitExceeded", "Daily Limit Exceeded"),
    Google(403, "youtube.quota", "quotaExceeded",
           "The request cannot be completed because you have exceeded your quota."),
};

/// A service's token answer, and a login of the OAuth 2.0 code flow that redeems the callback's code with it.
const TReply Tokens = {200, R"({"access_token":"acc3ss","refresh_token":"r3fresh","expires_in":3600})"};
TLogin CodeFlow(const std::string& exchange, const std::string& keyField = "state", const TReply& answer = Tokens) {
  return {{{exchange, answer}}, {"code=c0de"}, keyField};
}
const TLogin GoogleLogin = CodeFlow("POST https://accounts.google.com/o/oauth2/token");
const TLogin LiveLogin = CodeFlow("POST https://login.live.com/oauth20_token.srf", "clientid");

/// Every component of the palette, with its service's login and answers.
std::vector<TComponentRow> EveryComponent(const TLoopbackService& service) {
  const std::string amazonEndPoint = service.Local("https://drive.amazonaws.com/drive/v1");
  return {
      {"Box",
       Make<box::TKoxQelBoxNetDrive>,
       CodeFlow("POST https://api.box.com/oauth2/token"),
       R"({"type":"user","id":"7"})",
       true,
       // Box's client errors
       {{401,
         "",
         {R"(WWW-Authenticate: Bearer realm="Service", error="invalid_token", error_description="The access token )"
          R"(provided is invalid.")"}},
        {403, R"({"type":"error","status":403,"code":"insufficient_scope","message":"The request requires higher )"
              R"(privileges than provided by the access token."})"}}},
      {"Dropbox",
       Make<dropbox::TKoxQelDropBox>,
       CodeFlow("POST https://api.dropbox.com/1/oauth2/token?<*>", "clientid", {200, R"({"access_token":"acc3ss"})"}),
       R"({"uid":12})",
       false,
       // Dropbox's error codes: 401 is a bad or expired token; a 403 is a bad OAuth request, for which
       // re-authenticating the user won't help.
       {{401, R"({"error":"The given OAuth 2 access token doesn't exist or has expired."})"}},
       {{403, R"({"error":"Bad OAuth request."})"}, {403, ""}}},
      {"Dropbox Datastore",
       Make<datastore::TKoxQelDropBoxDataStore>,
       CodeFlow("POST https://api.dropbox.com/1/oauth2/token?<*>", "state", {200, R"({"access_token":"acc3ss"})"}),
       R"({"uid":12})",
       false,
       {},
       {{403, R"({"error":"Bad OAuth request."})"}, {403, ""}}},
      {"Google Drive", Make<gdrive::TKoxQelGDrive>, GoogleLogin, R"({"kind":"drive#about","name":"Zoë"})", true,
       GoogleRefused, GoogleKept},
      {"OneDrive",
       Make<onedrive::TKoxQelOneDrive>,
       LiveLogin,
       R"({"id":"A!0","name":"root"})",
       true,
       // OneDrive's error codes
       {{401, R"({"error":{"code":"unauthenticated","message":"The caller is not authenticated."}})"}}},
      {"Bitcasa", Make<bitcasa::TKoxQelBitCasa>,
       CodeFlow("GET https://developer.api.bitcasa.com/v1/oauth2/access_token?<*>", "state",
                {200, R"({"result":{"access_token":"acc3ss"}})"}),
       R"({"result":{"id":"7"}})"},
      {"Amazon Cloud Drive",
       Make<amazon::TKoxQelAmazonCloudDrive>,
       CodeFlow("POST https://api.amazon.com/auth/o2/token"),
       R"({"metadataUrl":")" + amazonEndPoint + R"(","contentUrl":")" + amazonEndPoint + R"(","status":"ACTIVE"})",
       true,
       // Amazon Cloud Drive's response codes
       {{401, R"({"message":"Token has expired"})"}},
       {{403, R"({"logref":"1-a2b3","message":"Customer account over quota","code":""})"}},
       false,
       "https://app.test/back"},
      {"Facebook",
       Make<facebook::TKoxQelFacebook>,
       CodeFlow("GET https://graph.facebook.com/oauth/access_token?<*>", "clientid",
                {200, "access_token=acc3ss&expires=5183999"}),
       R"({"id":"7","name":"Ann"})",
       false,
       {Facebook(400, 190,
                 "Error validating access token: The session has been invalidated because the user changed their "
                 "password.",
                 R"("error_subcode":460,)"),
        Facebook(400, 190, "Invalid OAuth access token."), Facebook(400, 102, "Session key invalid or no longer valid"),
        Facebook(403, 200, "(#200) Requires extended permission: publish_actions")},
       {Facebook(403, 4, "(#4) Application request limit reached", R"("is_transient":true,)"),
        Facebook(400, 17, "(#17) User request limit reached", R"("is_transient":true,)"),
        Facebook(400, 32, "(#32) Page request limit reached"),
        Facebook(400, 613, "(#613) Calls to this api have exceeded the rate limit."),
        Facebook(500, 1, "An unknown error has occurred.", R"("is_transient":true,)"),
        Facebook(500, 2, "An unexpected error has occurred. Please retry your request later.",
                 R"("is_transient":true,)")}},
      {"Twitter",
       Make<twitter::TKoxQelTwitter>,
       {{{"GET https://api.twitter.com/oauth/request_token?<*>",
          {200, "oauth_token=REQ&oauth_token_secret=r3quest-s3cret&oauth_callback_confirmed=true"}},
         {"GET https://api.twitter.com/oauth/access_token?<*>",
          {200, "oauth_token=acc3ss&oauth_token_secret=acc3ss-s3cret&user_id=7&screen_name=ann"}}},
        {"oauth_token=REQ", "oauth_verifier=c0de"},
        "clientid"},
       R"({"id":7,"id_str":"7","screen_name":"ann"})",
       false,
       // Twitter's error codes
       {Twitter(401, 89, "Invalid or expired token.")},
       {Twitter(403, 326,
                "To protect our users from spam and other malicious activity, this account is temporarily locked.")}},
      {"LinkedIn",
       Make<linkedin::TKoxQelLinkedIn>,
       CodeFlow("POST https://www.linkedin.com/uas/oauth2/accessToken?<*>", "state",
                {200, R"({"access_token":"acc3ss","expires_in":5183999})"}),
       R"({"id":"7","firstName":"Ann"})",
       false,
       // LinkedIn's response codes
       {{401, R"({"errorCode":0,"message":"[unauthorized]. The token used in the OAuth request is not valid.",)"
              R"("requestId":"R1","status":401,"timestamp":1400000000000})"}},
       {{403, R"({"errorCode":0,"message":"Throttle limit for calls to this resource is reached.",)"
              R"("requestId":"R2","status":403,"timestamp":1400000000000})"}}},
      {"Foursquare",
       Make<foursquare::TKoxQelFourSquare>,
       CodeFlow("GET https://foursquare.com/oauth2/access_token?<*>", "clientid",
                {200, R"({"access_token":"acc3ss"})"}),
       R"({"meta":{"code":200},"response":{"user":{"id":"7"}}})",
       false,
       // Foursquare's responses page
       {Foursquare(401, "invalid_auth", "OAuth token invalid or revoked.")},
       {Foursquare(403, "rate_limit_exceeded", "Quota exceeded"),
        Foursquare(429, "quota_exceeded", "Daily call quota exceeded")}},
      {"Flickr",
       Make<flickr::TKoxQelFlickr>,
       {{{"GET https://www.flickr.com/services/oauth/request_token?<*>",
          {200, "oauth_token_secret=r3quest-s3cret&oauth_token=r%2B1&oauth_callback_confirmed=true"}},
         {"GET https://www.flickr.com/services/oauth/access_token?<*>",
          {200, "oauth_token_secret=acc3ss-s3cret&fullname=Ann%20B&oauth_token=acc3ss&user_nsid=7%40N01"}}},
        {"oauth_token=r+1", "oauth_verifier=c0de"},
        "clientid"},
       R"({"user":{"id":"7@N01","username":{"_content":"ann"}},"stat":"ok"})",
       false,
       // The error codes of flickr.test.login, which Flickr sends with 200
       {{200, R"({"stat":"fail","code":98,"message":"Invalid auth token"})"},
        {200, R"({"stat":"fail","code":99,"message":"Insufficient permissions. Method requires read privileges; )"
              R"(none granted."})"}}},
      {"Picasa", Make<picasa::TKoxQelPicasa>, GoogleLogin, R"({"feed":{}})", true, GoogleRefused, GoogleKept},
      {"YouTube", Make<youtube::TKoxQelYouTube>, GoogleLogin, R"({"kind":"youtube#searchListResponse","items":[]})",
       true, GoogleRefused, GoogleKept},
      {"Google Contacts", Make<gcontacts::TKoxQelGContacts>, GoogleLogin, "<feed><id>me@x</id></feed>", true,
       GoogleRefused, GoogleKept},
      {"Google Calendar", Make<gcalendar::TKoxQelGCalendar>, GoogleLogin, R"({"kind":"calendar#settings","items":[]})",
       true, GoogleRefused, GoogleKept},
      {"Google Tasks", Make<gtasks::TKoxQelGTasks>, GoogleLogin, R"({"kind":"tasks#taskLists","items":[]})", true,
       GoogleRefused, GoogleKept},
      {"Google Places", Make<gplaces::TKoxQelGPlaces>, GoogleLogin, R"({"kind":"calendar#settings","items":[]})", true,
       GoogleRefused, GoogleKept},
      {"Live Contacts",
       Make<livecontacts::TKoxQelLiveContacts>,
       LiveLogin,
       R"({"id":"7","name":"Ann"})",
       true,
       {},
       {},
       true},
      {"Live Calendar",
       Make<livecalendar::TKoxQelLiveCalendar>,
       LiveLogin,
       R"({"id":"7","name":"Ann"})",
       true,
       {},
       {},
       true},
      {"Pryv",
       Make<pryv::TKoxQelPryv>,
       {{{"POST https://reg.pryv.io/access", {201, R"({"url":"https://sw.pryv.io/access/v1/access.html"})"}}},
        {"prYvtoken=acc3ss", "prYvusername=joe"}},
       R"({"profile":{}})"},
  };
}

// Every GET of a token test, every POST of a refresh, gets the same answer.
TEST_F(ConnectingEveryComponent, BeginsALoginOnlyWhenTheServiceRefusesTheTokens) {
  const auto components = EveryComponent(Service);
  const TReply unauthorized = {
      401, R"({"error":"invalid_token"})", {"WWW-Authenticate: Bearer error=\"invalid_token\""}};
  const TReply invalidGrant = {400, R"({"error":"invalid_grant","error_description":"Token has been revoked."})"};
  // A token endpoint answers as ever while only the API's limit or quota is spent.
  const TReply newTokens = {200, R"({"access_token":"acc3ss2","refresh_token":"r3fresh2","expires_in":3600})"};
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
    const auto visit = [&](const TReply& test, const TReply& refresh) { return Visit(row, test, refresh); };
    const auto good = visit({200, row.Good}, invalidGrant);
    EXPECT_EQ(good,
              (TVisit{.Connected = true, .Thrown = "(nothing thrown)", .Stored = SignedIn, .Events = {"connected"}}));

    TVisit login;
    for (const auto& refusal : row.Refused.empty() ? std::vector{unauthorized} : row.Refused) {
      login = visit(refusal, invalidGrant);
      EXPECT_TRUE(login.LoginBegun && !login.Connected && login.Thrown == "(nothing thrown)") << refusal.Body;
      EXPECT_EQ(login.Stored, row.LoginKeepsTokens ? SignedIn : SignedOut) << refusal.Body;
    }

    // As when the service cannot be reached: Connect throws, and all stays as it was.
    const auto kept = [&](const TVisit& outcome) {
      return outcome.Thrown != "(nothing thrown)" && !outcome.Connected && !outcome.LoginBegun &&
             outcome.SentTo.empty() && outcome.Stored == SignedIn && outcome.Events.empty();
    };
    for (const auto& answer : row.Kept) EXPECT_PRED1(kept, visit(answer, newTokens)) << answer.Body;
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

    // Without a token there is nothing to test or refresh: Connect sends what the login sends, and no more.
    const auto [fromConnect, fromLogin] = Unsigned(row);
    EXPECT_EQ(fromConnect, fromLogin);
  }
}

// Each service's own words reach the failure, with the credentials masked.
TEST_F(ConnectingEveryComponent, SaysWhatTheServiceSaid) {
  const auto components = EveryComponent(Service);
  const auto row = [&](std::string_view name) { return *std::ranges::find(components, name, &TComponentRow::Name); };
  const struct {
    TComponentRow Component;
    TReply Test;
    std::string Said;
  } cases[] = {
      {row("Google Calendar"), Google(403, "usageLimits", "dailyLimitExceeded", "Daily Limit Exceeded"),
       "HTTP 403 dailyLimitExceeded: Daily Limit Exceeded from "
       "https://www.googleapis.com/calendar/v3/users/me/settings?access_token=***"},
      {row("Facebook"), Facebook(403, 4, "(#4) Application request limit reached"),
       "HTTP 403 4: (#4) Application request limit reached from https://graph.facebook.com/v2.4/me?access_token=***"},
      {row("Foursquare"), Foursquare(403, "rate_limit_exceeded", "Quota exceeded"),
       "HTTP 403 rate_limit_exceeded: Quota exceeded from "
       "https://api.foursquare.com/v2/users/self?oauth_token=***&v=20140806"},
      {row("Flickr"),
       {200, R"({"stat":"fail","code":105,"message":"Service currently unavailable"})"},
       "HTTP 200 105: Service currently unavailable from https://api.flickr.com/services/rest?<*>"},
      {row("Dropbox"),
       {503, "<html>busy</html>", {"Retry-After: 60"}},
       "HTTP 503 from https://api.dropbox.com/1/account/info"},
  };
  for (const auto& [component, test, said] : cases) {
    const auto visit = Visit(component, test, {400, R"({"error":"invalid_grant"})"});
    EXPECT_THAT(Service.Public(visit.Thrown), Fits("No answer on the tokens: " + said)) << component.Name;
  }
}

}  // namespace
}  // namespace kalvern::test
