#pragma once

#include <barrier>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include "kalvern/core/VOVizodBaseIW.h"
#include "tests/support/LoopbackService.h"
#include "tests/support/Scratch.h"

namespace kalvern::test {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using enum TReply::TEnd;

/// A text that Matches `pattern`, in which "<*>" stands for any run of characters.
MATCHER_P(Fits, pattern, "fits " + testing::PrintToString(pattern)) { return Matches(arg, pattern); }

/// A text with all that could break out of its place, and how it must arrive there.
inline const std::string Tricky = "a\"b'&c/d%e+\r\nä<";
inline const std::string TrickyEncoded = "a%22b%27%26c%2Fd%25e%2B%0D%0A%C3%A4%3C";
inline const std::string TrickyInPath = "a%22b'&c%2Fd%25e+%0D%0A%C3%A4%3C";
inline const std::string TrickyInQuery = "a%22b'%26c/d%25e%2B%0D%0A%C3%A4%3C";
inline const std::string TrickyInForm = "a\"b'%26c/d%25e%2B%0D%0Aä<";
inline const std::string TrickyInJSON = R"(a\"b'&c/d%e+\r\nä<)";

inline const std::string BearerHeader = "Authorization: Bearer acc3ss";
inline const std::string JSONHeader = "Content-Type: application/json";
inline const std::string FormHeader = "Content-Type: application/x-www-form-urlencoded";
inline const std::string MultipartHeader = "Content-Type: multipart/form-data; boundary=AaB03x";

/// Runs `work(thread)` on `threads` threads that start together, `rounds` times, as a web framework hands requests
/// that arrive at once each to its own thread; `between` runs alone before each round.
inline void RunTogether(int threads, int rounds, const std::function<void()>& between,
                        const std::function<void(int)>& work) {
  std::barrier start(threads + 1), end(threads + 1);
  std::vector<std::jthread> pool;
  for (int thread = 0; thread < threads; ++thread) {
    pool.emplace_back([&, thread] {
      for (int round = 0; round < rounds; ++round) {
        start.arrive_and_wait();
        work(thread);
        end.arrive_and_wait();
      }
    });
  }
  for (int round = 0; round < rounds; ++round) {
    between();
    start.arrive_and_wait();
    end.arrive_and_wait();
  }
}

/// Runs `work` on a thread of its own, and ends the test program with a failure when it has not returned within
/// `limit`: a wait that never ends fails the test instead of hanging it.
inline void Within(std::chrono::seconds limit, const std::function<void()>& work) {
  std::promise<void> done;
  std::thread worker([&] {
    work();
    done.set_value();
  });
  if (done.get_future().wait_for(limit) == std::future_status::timeout) {
    std::fprintf(stderr, "Failure: still waiting after %llds\n", static_cast<long long>(limit.count()));
    std::_Exit(EXIT_FAILURE);  // what hangs cannot be joined
  }
  worker.join();
}

/// Stands for the user's browser; the application's address is "https://app.test".
struct TFakeWebApplication : TIWApplication {
  std::string GetApplicationURL() const override { return URL; }
  void GoToURL(const std::string& address, bool /*SameWindow*/, bool /*KeepSession*/) override { SentTo = address; }

  /// Where the browser was sent, with the hosts that were meant. An address that went by way of the relay page, which
  /// must accept it, is given as "relay " and the address.
  std::string Destination() const;

  std::string URL = "https://app.test";
  std::string SentTo;
};

/// A component with its tokens in plain sight.
template <class TComponentClass>
struct TExposed : TComponentClass {
  using TComponentClass::FToken_Access, TComponentClass::FToken_Access_Secret, TComponentClass::FToken_Auth,
      TComponentClass::FToken_Auth_Secret, TComponentClass::FToken_Refresh;
  using TComponentClass::TComponentClass;
};

/// A test that talks to the loopback service. It fails when the script is not used up, and when a secret shows in the
/// log or in a progress event of a watched component. Secrets are the texts that hold "s3cret", "acc3ss", "r3fresh" or
/// "c0de".
class LoopbackTest : public testing::Test {
 protected:
  LoopbackTest();
  ~LoopbackTest() override;

  /// Gives the component the key "KEY", the secret "s3cret", an empty token store and a detailed log, and writes its
  /// events into Events as "token", "connected" and "denied".
  void Watch(TVOVizodBase& component);
  /// A handler that writes `name` into Events.
  TNotifyEvent Note(const std::string& name);
  /// What the store holds now for an entry such as "ACCESS_TOKEN".
  std::string Stored(const std::string& entry) const;
  /// The log's lines without their time stamps, with the hosts that were meant.
  TLines LogLines() const;

  /// Runs `operation` against answers that no sound service gives: broken bodies, error statuses, cut connections, an
  /// endless body and `sample`, a good answer, with each of its values in turn replaced by ones of other kinds. Each
  /// run must come to an end, and may throw nothing but an Exception that shows no secret. Every request of a run gets
  /// the same answer.
  void SweepHostileAnswers(const std::string& sample, const std::function<void()>& operation);

  /// Has oauthlib check the OAuth 1.0a signature of every request so far, each with the secret of its token: the
  /// request token's "r3quest-s3cret", the access token's "acc3ss-s3cret", or none. `signsParts` says that the plain
  /// fields of a multipart body are signed.
  void ExpectValidSignatures(bool signsParts = false);

  TLoopbackService& Service = TLoopbackService::Instance();
  TScratchFolder Folder;
  TLines Events;

 private:
  TScratchFolder FPrivateFolder;
};

/// A test of one service's component, which is watched, bound to a web application, and signed in with the tokens
/// "acc3ss", "acc3ss-s3cret" and "r3fresh". They are not in the store, so Connect begins a login.
template <class TComponentClass>
class ServiceTest : public LoopbackTest {
 protected:
  ServiceTest() {
    Watch(Component);
    Component.SetServerController(&Controller);
    if constexpr (requires { Component.WebApplication; }) Component.WebApplication = &Web;
    if constexpr (requires { Component.OnLoginOK; }) {
      Component.OnLoginOK = Note("login ok");
      Component.OnLoginFailed = Note("login failed");
    }
    Component.FToken_Access = "acc3ss";
    Component.FToken_Access_Secret = "acc3ss-s3cret";
    Component.FToken_Refresh = "r3fresh";
  }

  /// The key of the latest login, which the controller forgets once a callback has redeemed it.
  std::string RoutingKey() {
    if (!Controller.Clients[0].ID.empty()) FRoutingKey = Controller.Clients[0].ID;
    return FRoutingKey;
  }
  /// The browser comes back with these fields and the routing key.
  void Callback(TStringList fields, const std::string& keyField = "state") {
    EXPECT_NE(RoutingKey(), "") << "No login was begun";
    fields.Add(keyField + '=' + RoutingKey());
    Controller.ProcessRequest(fields);
  }
  /// Begins a login again, as the application does after one that failed, and the browser comes back with these
  /// fields. For a service whose DoAuth sends no request.
  void LoginAgain(const TStringList& fields, const std::string& keyField = "state") {
    Component.DoAuth();
    Callback(fields, keyField);
  }
  /// The controller has forgotten the key that a callback redeemed, and a callback played again with it, here with an
  /// attacker's code, sends nothing and changes no token.
  void ExpectKeySpent(const std::string& keyField = "state") {
    EXPECT_EQ(Controller.Clients[0].ID, "") << "The redeemed key is still in the routing table";
    const auto tokens = [&] {
      return TLines{Component.FToken_Access,  Component.FToken_Access_Secret, Component.FToken_Auth,
                    Component.FToken_Refresh, Stored("ACCESS_TOKEN"),         Stored("AUTH_TOKEN"),
                    Stored("REFRESH_TOKEN")};
    };
    const auto before = tokens();
    const auto requests = Service.Requests().size();
    const auto events = Events;
    Callback({"code=att4ck", "oauth_token=att4ck", "oauth_verifier=att4ck", "token=att4ck", "payerid=att4ck"},
             keyField);
    EXPECT_EQ(Service.Requests().size(), requests) << "A used routing key led to a request";
    EXPECT_EQ(tokens(), before);
    EXPECT_EQ(Events, events);
  }

  TKoxCloudServerController Controller;
  TFakeWebApplication Web;
  TExposed<TComponentClass> Component;

 private:
  std::string FRoutingKey;
};

}  // namespace kalvern::test
