#pragma once

#include <span>

#include "tests/support/ServiceTest.h"

namespace kalvern::test {

/// An answer in place of a result, and what LastErrorDetail then says: a pattern for Matches.
struct TFailedAnswer {
  std::string Name;
  TReply Reply;
  std::string Detail;
};

/// A proxy's page, which comes with 200 in place of the service's answer.
inline const TFailedAnswer ProxyPage{
    "a proxy's page", {200, "<html><body>Service Unavailable</body></html>"}, "HTTP 200"};

/// `answers`, then ProxyPage.
inline std::vector<TFailedAnswer> AndProxyPage(std::span<const TFailedAnswer> answers) {
  std::vector<TFailedAnswer> all(answers.begin(), answers.end());
  all.push_back(ProxyPage);
  return all;
}

/// What the Live API answers in place of a result, to both Live components (the Live Connect REST reference, error
/// codes).
inline const std::string LiveBusy =
    R"({"error":{"code":"server_busy","message":"The server is too busy. Try again later."}})";
inline const TFailedAnswer LiveFailures[] = {
    {"a throttle",
     {429, LiveBusy, {"Retry-After: 30"}},
     "HTTP 429 server_busy: The server is too busy. Try again later."},
    {"a revoked token",
     {401, R"({"error":{"code":"request_token_expired","message":"The provided access token has expired."}})"},
     "HTTP 401 request_token_expired: The provided access token has expired."},
    {"an outage", {503, LiveBusy}, "HTTP 503 server_busy: The server is too busy. Try again later."},
};

/// A call that fails on the service's answer. `Run` makes it and tells what it gave: `Answered` after the good answer,
/// `Failed` after a failed one.
struct TCallRow {
  std::string Name;
  /// The request, a pattern for Matches, and its good answer; a whole call sends `Requests` of them.
  std::string Line;
  TReply Good;
  std::function<std::string()> Run;
  std::string Answered, Failed;
  int Requests = 1;
};

/// Each call gets the good answer, then each of `Answers` to its first request, each followed by the good answer again.
/// A failed answer must give what the row says, end the call and set LastError heInvalidAnswer with the answer's
/// detail; the good answer must give what the row says and set LastError 0 with no detail.
inline void ExpectEachFailureTold(const TVOVizodBase& component, std::span<const TCallRow> calls,
                                  std::span<const TFailedAnswer> answers) {
  auto& service = TLoopbackService::Instance();
  const auto answerWell = [&](const TCallRow& call, const std::string& after) {
    for (int request = 0; request < call.Requests; ++request)
      service.Expect(call.Line).Reply(call.Good.Status, call.Good.Body);
    EXPECT_EQ(call.Run(), call.Answered) << call.Name << " after " << after;
    EXPECT_EQ(std::tuple(component.LastError(), component.LastErrorDetail()), std::tuple(0, ""))
        << call.Name << " after " << after;
    service.Verify();
  };
  for (const auto& call : calls) {
    answerWell(call, "nothing");
    for (const auto& answer : answers) {
      const auto row = call.Name + " against " + answer.Name;
      service.Expect(call.Line).Reply(answer.Reply.Status, answer.Reply.Body, answer.Reply.Headers);
      EXPECT_EQ(call.Run(), call.Failed) << row;
      EXPECT_EQ(component.LastError(), heInvalidAnswer) << row;
      EXPECT_THAT(component.LastErrorDetail(), Fits(answer.Detail)) << row;
      service.Verify();
      answerWell(call, answer.Name);
    }
  }
}

}  // namespace kalvern::test
