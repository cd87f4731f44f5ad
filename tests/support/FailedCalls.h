#pragma once

#include <cerrno>
#include <concepts>
#include <span>
#include <type_traits>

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
    "a proxy's page", {200, "<html><body>Service Unavailable</body></html>", {"Content-Type: text/html"}}, "HTTP 200"};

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

/// The error bodies of Google's JSON APIs (Calendar, Tasks, YouTube, Drive), as Google's guides to their errors show
/// them ("Handle API errors" of Calendar, "Resolve errors" of Drive).
inline const TFailedAnswer GoogleFailures[] = {
    {"a throttle",
     {403, R"({"error":{"errors":[{"domain":"usageLimits","reason":"rateLimitExceeded","message":"Rate Limit )"
           R"(Exceeded"}],"code":403,"message":"Rate Limit Exceeded"}})"},
     "HTTP 403 rateLimitExceeded: Rate Limit Exceeded"},
    {"a throttle with 429",
     {429, R"({"error":{"errors":[{"domain":"usageLimits","reason":"rateLimitExceeded","message":"Rate Limit )"
           R"(Exceeded"}],"code":429,"message":"Rate Limit Exceeded"}})"},
     "HTTP 429 rateLimitExceeded: Rate Limit Exceeded"},
    {"a revoked token",
     {401, R"({"error":{"errors":[{"domain":"global","reason":"authError","message":"Invalid Credentials",)"
           R"("locationType":"header","location":"Authorization"}],"code":401,"message":"Invalid Credentials"}})"},
     "HTTP 401 authError: Invalid Credentials"},
    {"an outage",
     {503, R"({"error":{"errors":[{"domain":"global","reason":"backendError","message":"Backend Error"}],)"
           R"("code":503,"message":"Backend Error"}})"},
     "HTTP 503 backendError: Backend Error"},
};

/// YouTube's spent quota, as the Data API's errors page shows it.
inline const TFailedAnswer YouTubeQuotaExceeded = {
    "a spent quota",
    {403, R"({"error":{"errors":[{"domain":"youtube.quota","reason":"quotaExceeded","message":"The request cannot )"
          R"(be completed because you have exceeded your <a href=\"/youtube/v3/getting-started#quota\">quota</a>."}],)"
          R"("code":403,"message":"The request cannot be completed because you have exceeded your )"
          R"(<a href=\"/youtube/v3/getting-started#quota\">quota</a>."}})"},
    "HTTP 403 quotaExceeded: The request cannot be completed because you have exceeded your "
    "<a href=\"/youtube/v3/getting-started#quota\">quota</a>."};

/// The error answers of Google's Atom feeds (Contacts, Picasa): an `errors` document, as the Google Data protocol's
/// reference shows it, or a line of plain text.
inline const TFailedAnswer GoogleAtomFailures[] = {
    {"a throttle",
     {403,
      "<?xml version='1.0' encoding='UTF-8'?><errors xmlns='http://schemas.google.com/g/2005'><error>"
      "<domain>usageLimits</domain><code>rateLimitExceeded</code><internalReason>Rate Limit Exceeded</internalReason>"
      "</error></errors>",
      {"Content-Type: application/vnd.google.gdata.error+xml"}},
     "HTTP 403 rateLimitExceeded: Rate Limit Exceeded"},
    {"a revoked token",
     {401, "Token invalid - Invalid token: Token disabled, revoked, or expired.\n", {"Content-Type: text/plain"}},
     "HTTP 401: Token invalid - Invalid token: Token disabled, revoked, or expired."},
    {"an outage", {503, "Service Unavailable", {"Content-Type: text/plain"}}, "HTTP 503: Service Unavailable"},
};

/// What the Dropbox API answers in place of a result, to the drive and to the Datastore (the Core API reference,
/// Errors: a JSON object whose "error" says why; a 503 with Retry-After throttles an application).
inline const TFailedAnswer DropboxFailures[] = {
    {"a throttle", {429, R"({"error": "Too many requests"})", {"Retry-After: 30"}}, "HTTP 429 Too many requests"},
    {"a throttle with 503", {503, "", {"Retry-After: 30"}}, "HTTP 503"},
    {"a revoked token",
     {401, R"({"error": "The given OAuth 2 access token doesn't exist or has expired."})"},
     "HTTP 401 The given OAuth 2 access token doesn't exist or has expired."},
    {"an outage", {503, R"({"error": "Service Unavailable"})"}, "HTTP 503 Service Unavailable"},
};

/// A call of a row, and what it gave as text; a call that gives nothing gives the empty text.
class TCall {
 public:
  template <std::invocable TRun>
  TCall(TRun run)  // NOLINT(google-explicit-constructor): a row's call is a lambda
  {
    if constexpr (std::is_void_v<std::invoke_result_t<TRun&>>) {
      FRun = [run]() mutable {
        run();
        return std::string();
      };
    } else {
      FRun = std::move(run);
    }
  }
  std::string operator()() const { return FRun(); }

 private:
  std::function<std::string()> FRun;
};

/// A call that fails on the service's answer, and what it gives: `Answered` after the good answer, `Failed` after a
/// failed one.
struct TCallRow {
  std::string Name;
  /// The request, a pattern for Matches, and its good answer; a whole call sends `Requests` of them.
  std::string Line;
  TReply Good;
  TCall Run;
  std::string Answered = {}, Failed = {};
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
      service.Expect(call.Line).Reply(call.Good.Status, call.Good.Body, call.Good.Headers);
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

/// `upload` of `missing`, a file that is not there: it sends nothing, and LastError keeps the system's number for why,
/// rather than a failed answer.
inline void ExpectUnreadFileTold(const TVOVizodBase& component, const std::string& missing, const TCall& upload) {
  upload();
  EXPECT_EQ(std::tuple(component.LastError(), component.LastErrorDetail()),
            std::tuple(ENOENT, "Cannot read file \"" + missing + "\". No such file or directory"));
}

}  // namespace kalvern::test
