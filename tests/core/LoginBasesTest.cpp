#include "kalvern/core/google/VOVizodGoogleIW.h"
#include "kalvern/core/live/VOVizodLiveIW.h"
#include "tests/support/ServiceTest.h"

namespace kalvern::test {
namespace {

const std::string Tokens = R"({"access_token":"acc3ss/2","refresh_token":"r3fresh2"})";

class GoogleLogin : public ServiceTest<TCloudGoogleIW> {
 protected:
  const std::string TokenRequest = "POST https://accounts.google.com/o/oauth2/token";
  const std::string TokenTest = "GET https://www.googleapis.com/calendar/v3/users/me/settings?access_token=";
  const std::string User = R"({"id":"7","name":"Zoë B","given_name":"Zoë","gender":"other","verified_email":true})";
};

TEST_F(GoogleLogin, RunsFromConnectToTheProfile) {
  Component.Locale = lcJapanese;
  Service.Expect(TokenTest).Reply(401);
  Service.Expect(TokenTest).Reply(401);
  EXPECT_FALSE(Component.Connect());
  const std::string scope = "https%3A%2F%2Fwww.googleapis.com%2Fauth%2F";
  EXPECT_EQ(Web.Destination(), "relay https://accounts.google.com/o/oauth2/auth?scope=" + scope + "userinfo.profile+" +
                                   scope + "userinfo.email+" + scope + "gmail.send&state=" + RoutingKey() +
                                   "&redirect_uri=https%3A%2F%2Fapp.test%2F&response_type=code&client_id=KEY&approval_"
                                   "prompt=force&access_type=offline&hl=ja");

  Respond({"code=c0de", "error=access_denied"});
  Service.Expect(TokenRequest).Reply(R"({"access_token":""})");
  Respond({"code=c0de"});
  EXPECT_THAT(Events, IsEmpty());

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
}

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
  EXPECT_EQ(Stored("ACCESS_TOKEN") + ' ' + Component.FToken_Refresh, "acc3ss r3fresh");
}

TEST_F(GoogleLogin, LetsAHandlerDestroyTheComponent) {
  for (const auto event : {&TVOVizodBase::OnReceivedAccessToken, &TVOVizodBase::OnConnected}) {
    auto component = std::make_unique<TCloudGoogleIW>();
    Watch(*component);
    (*component).*event = [&](TObject*) { component.reset(); };
    Service.Expect(TokenRequest).Reply(Tokens);
    component->LoginResponse({"code=c0de"});
    EXPECT_EQ(component, nullptr);
  }
}

TEST_F(GoogleLogin, SurvivesHostileAnswers) {
  SweepHostileAnswers(R"({"access_token":"acc3ss","refresh_token":"r3fresh","kind":"k",)" + User.substr(1), [&] {
    Component.LoginResponse({"code=c0de"});
    Component.RefreshAccess();
    Component.TestTokens();
  });
}

class LiveLogin : public ServiceTest<TCloudLiveIW> {
 protected:
  const std::string TokenRequest = "POST https://login.live.com/oauth20_token.srf";
  const std::string Me = "GET https://apis.live.net/v5.0/me?access_token=";
  const std::string User = R"({"id":"7","name":"Al","gender":"male","birth_year":1980,"birth_day":null,
    "emails":{"account":"al@x"},"updated_time":"2014-02-03T10:20:30+0000"})";
};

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

  Service.Expect(TokenRequest)
      .Headers({FormHeader})
      .Body("client_id=KEY&redirect_uri=https%3A%2F%2Ffixed.test%2Fback%3Fclientid%3D" + RoutingKey() +
            "&client_secret=s3cret&code=c0de&grant_type=authorization_code")
      .Reply(R"({"access_token":"acc3ss/2","refresh_token":"r3fresh2","authentication_token":"acc3ss.auth"})");
  Service.Expect(Me + "acc3ss/2").Reply(User);
  Callback({"code=c0de"}, "clientid");
  EXPECT_THAT(Events, ElementsAre("token", "connected", "login ok"));
  ExpectKeySpent("clientid");
  const auto& profile = Component.Profile;
  EXPECT_EQ(std::tie(profile.Email, profile.Gender, profile.BirthYear, profile.BirthDay),
            std::tuple("al@x", geMale, 1980, 0));
  EXPECT_EQ(profile.Updated, TDateTime(2014, 2, 3, 10, 20, 30));
}

TEST_F(LiveLogin, KeepsNothingOfThePreviousUser) {
  Component.LoginID = Component.LoginUsername = "previous";
  Component.DoAuth();
  Service.Expect(TokenRequest).Reply(R"({"access_token":"acc3ss2"})");
  Service.Expect(Me + "acc3ss2").Reply(500);
  Callback({"code=c0de"}, "clientid");
  EXPECT_EQ(Stored("REFRESH_TOKEN") + Component.LoginID + Component.LoginUsername, "");
}

TEST_F(LiveLogin, RefreshesAndLogsOut) {
  Component.SaveTokens();
  Service.Expect(Me + "acc3ss").Reply(R"({"id":"7"})");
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
    Component.LoginResponse({"code=c0de", "clientid=1"});
  });
}

}  // namespace
}  // namespace kalvern::test
