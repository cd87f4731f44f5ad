/*
 * Signs a Google and a Live component in against a scripted service and checks requests, events
 * and stored tokens on the way. DoAuth, or Connect without usable tokens, sends the browser to the
 * consent page with a routing key; the callback must bring that key back before the code is
 * exchanged for tokens and the profile is read. The GoogleCallbacks tests run this path on several
 * threads through one shared controller, and check who waits for whom when a component leaves it.
 */
#include <latch>
#include <mutex>
#include <thread>

#include "kalvern/core/google/VOVizodGoogleIW.h"
#include "kalvern/core/live/VOVizodLiveIW.h"
#include "tests/support/ServiceTest.h"

namespace kalvern::test {
namespace {

// The slash shows where a token is escaped in an address: Google's profile request carries
// acc3ss%2F2, its settings request acc3ss/2.
const std::string Tokens = R"({"access_token":"acc3ss/2","refresh_token":"r3fresh2"})";

class GoogleLogin : public ServiceTest<TCloudGoogleIW> {
 protected:
  const std::string TokenRequest = "POST https://accounts.google.com/o/oauth2/token";
  const std::string TokenTest = "GET https://www.googleapis.com/calendar/v3/users/me/settings?access_token=";
  const std::string User = R"({"id":"7","name":"Zoë B","given_name":"Zoë","gender":"other","verified_email":true})";
};

TEST_F(GoogleLogin, RunsFromConnectToTheProfile) {
  Component.Locale = lcJapanese;
  EXPECT_FALSE(Component.Connect());
  const std::string scope = "https%3A%2F%2Fwww.googleapis.com%2Fauth%2F";
  EXPECT_EQ(Web.Destination(), "relay https://accounts.google.com/o/oauth2/auth?scope=" + scope + "userinfo.profile+" +
                                   scope + "userinfo.email+" + scope + "gmail.send&state=" + RoutingKey() +
                                   "&redirect_uri=https%3A%2F%2Fapp.test%2F&response_type=code&client_id=KEY&approval_"
                                   "prompt=force&access_type=offline&hl=ja");

  // The user denies, goes back and approves.
  Callback({"code=c0de", "error=access_denied"});
  // The error outweighs the code that came with it, and the key stays valid, since the approval
  // below uses it again.
  EXPECT_THAT(Events, IsEmpty());

  // The & inside the code has to travel as %26, or the body would gain a field x; the slash and
  // the equals sign stay plain.
  Service.Expect(TokenRequest)
      .Headers({FormHeader})
      .Body(
          "code=4/c0de%26x=1&client_id=KEY&client_secret=s3cret&redirect_uri=https://app.test/"
          "&grant_type=authorization_code")
      .Reply(Tokens);
  Service.Expect("GET https://www.googleapis.com/oauth2/v1/userinfo?access_token=acc3ss%2F2").Headers({}).Reply(User);
  Callback({"CODE=4/c0de&x=1"});
  EXPECT_THAT(Events, ElementsAre("token", "connected", "login ok"));
  EXPECT_EQ(std::tie(Component.LoginUsername, Component.Profile.Gender, Component.Profile.Verified),
            std::tuple("Zoë B", ggNone, true));
  EXPECT_EQ(Stored("REFRESH_TOKEN"), "r3fresh2");
  ExpectKeySpent();

  // A refused exchange spends the key too: the code was sent.
  Component.DoAuth();
  Service.Expect(TokenRequest).Reply(R"({"access_token":""})");
  Callback({"code=c0de"});
  // Events is not emptied between sign-ins, so these are still the three of the first one: the
  // refused exchange added none.
  EXPECT_THAT(Events, ElementsAre("token", "connected", "login ok"));
  ExpectKeySpent();
}

// The profile of an earlier user is in place when the profile request fails. The sign-in has to
// end as failed even so, because the old profile says nothing about whose tokens arrived.
TEST_F(GoogleLogin, DoesNotTakeASecondUserForTheFirst) {
  Component.Profile.FromJSON(TJSONValue::Parse(User));
  Component.DoAuth();
  Service.Expect(TokenRequest).Reply(Tokens);
  Service.Expect("GET <*>").Reply(500);
  Callback({"code=c0de"});
  EXPECT_THAT(Events, ElementsAre("token", "connected", "login failed"));
}

TEST_F(GoogleLogin, RefreshesInMemoryOnly) {
  Component.SaveTokens();
  Service.Expect(TokenTest + "acc3ss").Reply(401);
  Service.Expect(TokenRequest)
      .Body("client_id=KEY&client_secret=s3cret&refresh_token=r3fresh&grant_type=refresh_token")
      .Reply(Tokens);
  Service.Expect(TokenTest + "acc3ss/2").Reply(R"({"kind":"calendar#settings"})");
  EXPECT_TRUE(Component.Connect());
  // The refresh answered acc3ss/2 and r3fresh2, and the second settings request already used the
  // new access token. The store still holds the old one, and the component keeps the refresh token
  // that it had.
  EXPECT_EQ(Stored("ACCESS_TOKEN") + ' ' + Component.FToken_Refresh, "acc3ss r3fresh");
}

// Each handler destroys the component in the middle of its own callback, so whatever runs after
// the event may not touch the component any more.
TEST_F(GoogleLogin, LetsAHandlerDestroyTheComponent) {
  for (const auto event : {&TVOVizodBase::OnReceivedAccessToken, &TVOVizodBase::OnConnected}) {
    auto component = std::make_unique<TCloudGoogleIW>();
    Watch(*component);
    (*component).*event = [&](TObject*) { component.reset(); };
    component->WebApplication = &Web;
    component->SetServerController(&Controller);
    component->DoAuth();
    Service.Expect(TokenRequest).Reply(Tokens);
    // Client 0 is the fixture's own component, so the one made here is client 1; it leaves the
    // list when destroyed, which keeps the index right in the second pass.
    Controller.ProcessRequest({"code=c0de", "state=" + Controller.Clients[1].ID});
    EXPECT_EQ(component, nullptr);
  }
}

TEST_F(GoogleLogin, SurvivesHostileAnswers) {
  SweepHostileAnswers(R"({"access_token":"acc3ss","refresh_token":"r3fresh","kind":"k",)" + User.substr(1), [&] {
    LoginAgain({"code=c0de"});
    Component.RefreshAccess();
    Component.TestTokens();
  });
}

/// Callbacks that arrive at once, each on its own thread, as a web framework hands them over. The token answer names
/// the code that it redeems: "acc3ss-" and the code.
class GoogleCallbacks : public GoogleLogin {
 protected:
  // Answers token requests with a token made from the code, and other requests with the profile.
  // Requests may come from several threads, hence the lock around Redeemed.
  GoogleCallbacks() {
    Service.Otherwise([this](const TRequest& request) {
      if (!request.URL.ends_with("/o/oauth2/token")) return TReply{200, User};
      const auto code = FormFields(request.Body).Value("code");
      const std::scoped_lock lock(FMutex);
      Redeemed.push_back(code);
      return TReply{200, R"({"access_token":"acc3ss-)" + code + R"("})"};
    });
  }

  /// A user of the shared controller, whose login has begun.
  struct TUser {
    TUser(GoogleCallbacks& test, const std::string& name) {
      Component->App.SetKey("KEY");
      Component->App.SetSecret("s3cret");
      Component->PersistTokens = {plIniFile, "user", test.Folder.Path(name + ".ini")};
      Component->WebApplication = &Web;
      Component->SetServerController(&test.Controller);
      Component->DoAuth();
      const auto consent = TTextHelpers::URLDecode(Web.SentTo);
      // The key is the 36 characters after "&state=", which is itself 7 characters long.
      Key = consent.substr(consent.find("&state=") + 7, 36);
    }

    // Declared before Component, which points to it, so that it is destroyed after it.
    TFakeWebApplication Web;
    std::unique_ptr<TExposed<TCloudGoogleIW>> Component = std::make_unique<TExposed<TCloudGoogleIW>>();
    std::string Key;
  };

  // Hands over the codes redeemed so far and empties the list in one step under the lock, so that
  // each round counts only its own.
  TLines TakeRedeemed() {
    const std::scoped_lock lock(FMutex);
    return std::exchange(Redeemed, {});
  }

  TLines Redeemed;

 private:
  std::mutex FMutex;
};

// The first function prepares a round and the second runs on the threads. Preparation starts by
// checking the round before, so the first round has nothing to check and the last is checked after
// RunTogether.
TEST_F(GoogleCallbacks, RedeemOneKeyOnce) {
  constexpr int Threads = 16, Rounds = 200;
  std::string key;
  int twice = 0, overwritten = 0;
  int otherEvents = 0;
  RunTogether(
      Threads, Rounds,
      [&] {
        if (!key.empty()) {
          const auto redeemed = TakeRedeemed();
          twice += redeemed.size() > 1;
          // The first code redeemed decides the token: if c0de came first, anything but
          // acc3ss-c0de means that a later callback replaced it.
          overwritten += !redeemed.empty() && Component.FToken_Access != "acc3ss-" + redeemed.front();
          EXPECT_EQ(Stored("ACCESS_TOKEN"), Component.FToken_Access);
          otherEvents += std::exchange(Events, {}) != TLines{"token", "connected", "login ok"};
        }
        Component.DoAuth();
        key = RoutingKey();
      },
      [&](int thread) {
        // The user's code, and an attacker's with the same key on every other thread.
        Controller.ProcessRequest(
            {"code=" + (thread == 0 ? std::string("c0de") : "att4ck" + std::to_string(thread)), "state=" + key});
      });
  const auto last = TakeRedeemed();
  EXPECT_EQ(twice, 0) << "rounds with more than one redemption";
  EXPECT_EQ(overwritten, 0) << "rounds whose first tokens were replaced";
  ASSERT_EQ(last.size(), 1U);
  EXPECT_EQ(Component.FToken_Access, "acc3ss-" + last.front());
  EXPECT_EQ(Stored("ACCESS_TOKEN"), Component.FToken_Access);
  EXPECT_EQ(otherEvents, 0) << "rounds that did not raise each event once";
}

TEST_F(GoogleCallbacks, SignInManyUsersOfOneControllerAtOnce) {
  constexpr int Users = 16, Rounds = 10;
  // Each thread writes only its own slot, so no lock is needed.
  std::vector<std::string> failures(Users);
  RunTogether(
      Users, Rounds, [] {},
      [&](int thread) {
        // Each user's component joins, signs in and is destroyed while the others do the same.
        const auto code = "c0de" + std::to_string(thread);
        TUser user(*this, code);
        Controller.ProcessRequest({"code=" + code, "state=" + user.Key});
        if (user.Component->FToken_Access != "acc3ss-" + code) failures[thread] = user.Component->FToken_Access;
      });
  EXPECT_THAT(failures, testing::Each(IsEmpty()));
  EXPECT_EQ(TakeRedeemed().size(), std::size_t{Users * Rounds});
  // Only the fixture's own component remains, as each user's left the controller when it was
  // destroyed.
  EXPECT_EQ(Controller.Clients.Count(), 1);
}

TEST_F(GoogleCallbacks, LogThroughOneComponentFromACallbackAndTheApplicationAtOnce) {
  // The callback's refused code exchange logs on a server thread, and the application logs a line of its own on its
  // thread; both record the credentials that the component holds, here for the first time.
  Service.Otherwise({400, R"({"error":"invalid_grant"})"});
  const std::string secret = "s3cret-of-the-application";
  std::unique_ptr<TUser> user;
  RunTogether(
      2, 10,
      [&] {
        user = std::make_unique<TUser>(*this, "user");
        Watch(*user->Component);
        user->Component->App.SetSecret(secret);
      },
      [&](int thread) {
        if (thread == 0) Controller.ProcessRequest({"code=c0de", "state=" + user->Key});
        if (thread == 1) user->Component->Log("page for a user whose sign-in sent " + secret);
      });
  EXPECT_THAT(LogLines(), testing::Contains("page for a user whose sign-in sent ***"));
}

TEST_F(GoogleCallbacks, LeavingWaitsForTheCallbackThatRuns) {
  TUser user(*this, "leaving");
  // Set inside the exchange, so that the main thread leaves only once the callback is under way;
  // the pause that follows keeps it there.
  std::atomic<bool> exchanging = false;
  Service.Otherwise([&](const TRequest& request) {
    if (!request.URL.ends_with("/o/oauth2/token")) return TReply{200, User};
    exchanging = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return TReply{200, R"({"access_token":"acc3ss-late"})"};
  });
  // Declared after user, so the thread is joined before user goes.
  std::jthread callback([&] { Controller.ProcessRequest({"code=c0de", "state=" + user.Key}); });
  while (!exchanging) std::this_thread::yield();
  // Has to return only when the callback has finished. Without that wait the token could still be
  // missing on the next line, and reset() could destroy a component in use.
  user.Component->SetServerController(nullptr);
  EXPECT_EQ(user.Component->FToken_Access, "acc3ss-late");
  user.Component.reset();
}

TEST_F(GoogleCallbacks, LeavingFromAHandlerWaitsForNoCallbackThatMayWaitForIt) {
  /// Where the two handlers meet, and a lock of the application, such as a session's.
  struct TMeeting {
    // Lets neither handler go on until both run; a latch serves once, so each row makes its own
    // meeting.
    std::latch Both{2};
    std::mutex Session;
  };
  using THandler = void (*)(TUser & own, TUser & other, TMeeting & meeting);
  // Both callbacks are still running when each removes the other's component, so a removal that
  // waited for the other callback would never end.
  const THandler leaveOther = [](TUser&, TUser& other, TMeeting& meeting) {
    meeting.Both.arrive_and_wait();
    other.Component->SetServerController(nullptr);
  };
  const THandler leaveOwn = [](TUser& own, TUser&, TMeeting& meeting) {
    meeting.Both.arrive_and_wait();
    own.Component->SetServerController(nullptr);
  };
  const THandler takeSession = [](TUser&, TUser&, TMeeting& meeting) {
    meeting.Both.arrive_and_wait();
    const std::scoped_lock lock(meeting.Session);
  };
  const THandler leaveOtherInSession = [](TUser&, TUser& other, TMeeting& meeting) {
    // Taken before the meeting, so that takeSession is sure to find it held and waits until the
    // removal is done.
    const std::scoped_lock lock(meeting.Session);
    meeting.Both.arrive_and_wait();
    other.Component->SetServerController(nullptr);
  };
  const struct {
    const char* Name;
    THandler First, Second;
    // How many of the two components leave. With the fixture's own, three clients are registered,
    // so the second row ends with 3 - 1 = 2.
    int Left;
  } rows[] = {
      {"each leaves the other's component", leaveOther, leaveOther, 2},
      {"one waits for the session that the other holds while it leaves the first", takeSession, leaveOtherInSession, 1},
      {"each leaves its own controller", leaveOwn, leaveOwn, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    TUser first(*this, "first"), second(*this, "second");
    TMeeting meeting;
    first.Component->OnReceivedAccessToken = [&](TObject*) { row.First(first, second, meeting); };
    second.Component->OnReceivedAccessToken = [&](TObject*) { row.Second(second, first, meeting); };
    Within(std::chrono::seconds(30), [&] {
      const std::jthread other([&] { Controller.ProcessRequest({"code=one", "state=" + first.Key}); });
      Controller.ProcessRequest({"code=two", "state=" + second.Key});
    });
    EXPECT_EQ(first.Component->FToken_Access + ' ' + second.Component->FToken_Access, "acc3ss-one acc3ss-two");
    EXPECT_EQ(Controller.Clients.Count(), 3 - row.Left);
  }
}

class LiveLogin : public ServiceTest<TCloudLiveIW> {
 protected:
  const std::string TokenRequest = "POST https://login.live.com/oauth20_token.srf";
  const std::string Me = "GET https://apis.live.net/v5.0/me?access_token=";
  const std::string User = R"({"id":"7","name":"Al","gender":"male","birth_year":1980,"birth_day":null,
    "emails":{"account":"al@x"},"updated_time":"2014-02-03T10:20:30+0000"})";
};

// Live's key travels as clientid inside the redirect address, not as state, so the callbacks name
// that parameter.
TEST_F(LiveLogin, RunsFromDoAuthToTheProfile) {
  Component.Scopes = {"wl.basic", "wl.emails"};
  Component.Locale = lcPortuguese;
  Component.StandAloneRedirectURL = "https://fixed.test/back";
  Component.DoAuth();
  EXPECT_EQ(Component.FToken_Access, "acc3ss");
  EXPECT_EQ(Web.Destination(),
            "relay https://login.live.com/oauth20_authorize.srf?client_id=KEY&response_type=code&locale=pt-pt"
            "&scope=wl.basic%2Cwl.emails&redirect_uri=https://fixed.test/back?clientid=" +
                RoutingKey() + "&display=touch");

  // The redirect address of the exchange is that of the consent page, key included, only escaped
  // here.
  Service.Expect(TokenRequest)
      .Headers({FormHeader})
      .Body("client_id=KEY&redirect_uri=https%3A%2F%2Ffixed.test%2Fback%3Fclientid%3D" + RoutingKey() +
            "&client_secret=s3cret&code=c0de&grant_type=authorization_code")
      .Reply(R"({"access_token":"acc3ss/2","refresh_token":"r3fresh2","authentication_token":"acc3ss.auth"})");
  Service.Expect(Me + "acc3ss/2").Reply(User);
  Callback({"error=access_denied"}, "clientid");  // denied, and then approved
  Callback({"code=c0de"}, "clientid");
  EXPECT_THAT(Events, ElementsAre("token", "connected", "login ok"));
  ExpectKeySpent("clientid");
  const auto& profile = Component.Profile;
  EXPECT_EQ(std::tie(profile.Email, profile.Gender, profile.BirthYear, profile.BirthDay),
            std::tuple("al@x", geMale, 1980, 0));
  EXPECT_EQ(profile.Updated, TDateTime(2014, 2, 3, 10, 20, 30));
}

// The new answer has no refresh token and the profile request fails, so nothing new covers what is
// left of the previous user. The joined text is empty only if all three parts are.
TEST_F(LiveLogin, KeepsNothingOfThePreviousUser) {
  Component.LoginID = Component.LoginUsername = "previous";
  Component.DoAuth();
  Service.Expect(TokenRequest).Reply(R"({"access_token":"acc3ss2"})");
  Service.Expect(Me + "acc3ss2").Reply(500);
  Callback({"code=c0de"}, "clientid");
  EXPECT_EQ(Stored("REFRESH_TOKEN") + Component.LoginID + Component.LoginUsername, "");
}

// The saved token is refused, so Connect refreshes, tries the new token and only then returns
// true. The refresh request carries an empty code field and a fixed redirect address.
TEST_F(LiveLogin, RefreshesAndLogsOut) {
  Component.SaveTokens();
  Service.Expect(Me + "acc3ss")
      .Reply(401, R"({"error":{"code":"request_token_expired","message":"The provided access token has expired."}})");
  Service.Expect(TokenRequest)
      .Body(
          "client_id=KEY&client_secret=s3cret&code=&redirect_uri=https%3A%2F%2Foauth.live.com%2Fdesktop&grant_type="
          "refresh_token&refresh_token=r3fresh")
      .Reply(Tokens);
  Service.Expect(Me + "acc3ss/2").Reply(User);
  EXPECT_TRUE(Component.Connect());
  Service.Expect("GET https://login.live.com/oauth20_logout.srf");
  Component.Logout();
}

TEST_F(LiveLogin, SurvivesHostileAnswers) {
  SweepHostileAnswers(R"({"access_token":"acc3ss",)" + User.substr(1), [&] {
    Component.TestTokens();
    LoginAgain({"code=c0de"}, "clientid");
  });
}

}  // namespace
}  // namespace kalvern::test
