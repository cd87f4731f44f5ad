#include "tests/support/ServiceTest.h"

namespace kalvern::test {
namespace {

struct TScripted : TCloudBaseIW {
  bool TestTokens() override {
    Calls.emplace_back("test");
    return --FailingTests < 0;
  }
  bool RefreshAccess() override {
    Calls.emplace_back("refresh");
    return true;
  }
  void LoginResponse(const TStrings& /*QueryFields*/) override {
    if (SpendRoutingKey(*this)) Raise(OnCallback);
  }

  int FailingTests = 0;
  TLines Calls;
  TNotifyEvent OnCallback;
};

using Connecting = ServiceTest<TScripted>;

TEST_F(Connecting, TestsRefreshesTestsAndThenAuthorizes) {
  Component.SaveTokens();
  for (const int failing : {0, 1, 2}) {
    Component.FailingTests = failing;
    EXPECT_EQ(Component.Connect(), failing < 2);
    EXPECT_EQ(Stored("ACCESS_TOKEN"), failing < 2 ? "acc3ss" : "");
  }
  EXPECT_EQ(Join(Component.Calls, " "), "test test refresh test test refresh test");
  EXPECT_THAT(Events, ElementsAre("connected", "connected"));
  EXPECT_THAT(RoutingKey(), testing::MatchesRegex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}"));
}

TEST_F(Connecting, NamesWhatIsMissing) {
  Component.SetServerController(nullptr);
  EXPECT_EQ(Thrown([&] { Component.DoAuth(); }), "ServerController not assigned");
  Component.WebApplication = nullptr;
  EXPECT_EQ(Thrown([&] { Component.DoAuth(); }), "WebApplication not assigned");
  Component.App.SetKey(" \t\n");
  EXPECT_EQ(Thrown([&] { Component.Connect(); }), "Missing application key");
}

TEST(Base, HasItsDefaults) {
  TScripted component;
  EXPECT_EQ(component.Version() + ' ' + component.LogFileName(), "1.0.3.0 TScripted.LOG");
  component.Scopes = {"", "a b", "c"};
  EXPECT_EQ(component.ScopeParamText(",", true), "a%20b,c");
  TVOVizodStorage drive;
  EXPECT_FALSE(drive.Delete("name") || drive.Download("name", "target"));
}

TEST(CloudApp, CopiesAllButTheServicesOwnFields) {
  TCloudApp app, other;
  std::tie(app.Service, app.DevURL) = std::tuple("Box", "https://dev");
  other.SetKey("k");
  other.SetSecret("s");
  std::tie(other.Name, other.CallBackURL, other.CallBackPort, other.Service, other.DevURL) =
      std::tuple("n", "https://back", 8080, "Other", "https://other");
  for (const auto assign : {+[](TCloudApp&to, const TCloudApp&from) { to.Assign(from); },
                            +[](TCloudApp&to, const TCloudApp&from) { to = from; }}) {
    auto copy = app;
    assign(copy, other);
    EXPECT_EQ(
        std::tie(copy.Key(), copy.Secret(), copy.Name, copy.CallBackURL, copy.CallBackPort, copy.Service, copy.DevURL),
        std::tuple("k", "s", "n", "https://back", 8080, "Box", "https://dev"));
  }
}

class Routing : public LoopbackTest {
 protected:
  std::unique_ptr<TScripted> Join(const std::string& name, const std::string& key) {
    auto component = std::make_unique<TScripted>();
    component->SetServerController(Controller.get());
    component->OnCallback = Note(name);
    Controller->Clients[Controller->Clients.Count() - 1].ID = key;
    return component;
  }

  std::unique_ptr<TKoxCloudServerController> Controller = std::make_unique<TKoxCloudServerController>();
};

TEST_F(Routing, GoesByStateAndThenByClientID) {
  const auto a = Join("a", "KA"), b = Join("b", "KB"), idle = Join("idle", "");
  Controller->Clients.Add().Assign(Controller->Clients[1]);
  for (const TStringList& fields :
       {TStringList{"STATE=KA", "clientid=KB"}, {"state=", "clientid=KB"}, {"state=ka"}, {"state="}}) {
    Controller->ProcessRequest(fields);
  }
  EXPECT_THAT(Events, ElementsAre("a", "b"));  // b once, though it has two entries
}

TEST_F(Routing, AKeyCompletesOneCallback) {
  const auto a = Join("a", "KA"), b = Join("b", "KB");
  b->OnCallback = [&](TObject*) {
    Events.push_back("b");
    Controller->ProcessRequest({"state=KB"});  // played again from inside the handler
    Controller->Clients[1].ID = "KB2";         // the next login of b
  };
  for (const char* key : {"KA", "KB", "KA", "KB", "KB2"})
    Controller->ProcessRequest(TStringList{std::string("state=") + key});
  EXPECT_THAT(Events, ElementsAre("a", "b", "b"));
  EXPECT_EQ(Controller->Clients[0].ID + Controller->Clients[1].ID, "KB2");  // the key that the handler made stays
}

TEST_F(Routing, LeavesNoLinkToWhatIsGone) {
  auto a = Join("a", "K");
  const auto b = Join("b", "K");
  TKoxCloudServerController other;
  a->SetServerController(&other);
  a->SetServerController(&other);
  EXPECT_EQ(std::tuple(Controller->Clients.Count(), other.Clients.Count()), std::tuple(1, 1));
  Controller->Clients.Add().SetClient(a.get());
  a.reset();
  EXPECT_EQ(std::tuple(Controller->Clients.Count(), other.Clients.Count()), std::tuple(1, 0));
  Controller.reset();
  EXPECT_EQ(b->ServerController(), nullptr);
}

TEST_F(Routing, StaysSoundWhenHandlersChangeEverything) {
  auto a = Join("a", "K"), b = Join("b", "K"), c = Join("c", "K"), d = Join("d", "K"), e = Join("e", "K");
  std::unique_ptr<TScripted> late;
  a->OnCallback = [&](TObject*) {
    a.reset();
    b.reset();
    late = Join("late", "K");
  };
  d->OnCallback = [&](TObject*) { Controller.reset(); };
  Controller->ProcessRequest({"state=K"});
  EXPECT_THAT(Events, ElementsAre("c"));
}

TEST(CustomClient, RaisesTheEventOfItsResult) {
  struct TClient : TKoxCustomCloudClient {
    using TKoxCustomCloudClient::FOnLoginFailed, TKoxCustomCloudClient::FOnLoginOK;
  } client;
  std::string events;
  client.FOnLoginOK = [&](TObject*) { events += "ok "; };
  client.FOnLoginFailed = [&](TObject*) { events += "failed "; };
  for (const auto result : {resNone, resFailed, resOK}) {
    client.LoginResult = result;
    client.LoginResponse({});
  }
  EXPECT_EQ(events, "failed ok ");
}

TEST(Relay, IsNoOpenRedirect) {
  std::vector<std::string> moved;
  for (auto* host : Hosts.All()) {
    moved.push_back(*host);
    *host = std::string(host->Default());
  }
  EXPECT_EQ(CheckURL("https://a/?b=c&d"), "/site/cloud/?url=https%3A%2F%2Fa%2F%3Fb%3Dc%26d");
  EXPECT_EQ(RelayTarget("https://www.linkedin.com/uas?scope=a b\r\nX: 1"),
            "https://www.linkedin.com/uas?scope=a%20b%0D%0AX:%201");
  EXPECT_TRUE(RelayTarget("https://sw.pryv.io/access/v1/access.html?key=1"));
  Hosts.Bitcasa.Api.clear();
  for (const char* url : {"", "/local", "//evil.test", "javascript:alert(1)", "http://accounts.google.com/",
                          "https://www.googleapis.com/", "https://accounts.google.com.evil.test/",
                          "https://accounts.google.com@evil.test/", "https://accounts.google.com:444/",
                          "https://evil.test\\@accounts.google.com/", "https://evil.test#https://accounts.google.com/",
                          "https://mallory.pryv.io/events/1/page.html", "https://mallory.pryv.io/access/../events/1",
                          "https://evilpryv.io/access"}) {
    EXPECT_EQ(RelayTarget(url), std::nullopt) << url;
  }
  for (std::size_t i = 0; auto* host : Hosts.All()) *host = moved[i++];
}

}  // namespace
}  // namespace kalvern::test
