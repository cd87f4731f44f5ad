#pragma once

#include <span>

#include "tests/support/ServiceTest.h"

namespace kalvern::test {

/// An answer with which Google fails a call, and what LastErrorDetail then says.
struct TGoogleFailure {
  TReply Reply;
  std::string Detail;
};

inline const std::string ProxyPage = "<html><head><title>Blocked</title></head><body>Not allowed</body></html>";

/// The error bodies of the JSON APIs (Calendar, Tasks, YouTube, Drive), as Google's guides to their errors show them
/// ("Handle API errors" of Calendar, "Resolve errors" of Drive), and a proxy's page in place of Google's answer.
inline const TGoogleFailure JSONFailures[] = {
    {{403, R"({"error":{"errors":[{"domain":"usageLimits","reason":"rateLimitExceeded","message":"Rate Limit )"
           R"(Exceeded"}],"code":403,"message":"Rate Limit Exceeded"}})"},
     "HTTP 403 rateLimitExceeded: Rate Limit Exceeded"},
    {{429, R"({"error":{"errors":[{"domain":"usageLimits","reason":"rateLimitExceeded","message":"Rate Limit )"
           R"(Exceeded"}],"code":429,"message":"Rate Limit Exceeded"}})"},
     "HTTP 429 rateLimitExceeded: Rate Limit Exceeded"},
    {{401, R"({"error":{"errors":[{"domain":"global","reason":"authError","message":"Invalid Credentials",)"
           R"("locationType":"header","location":"Authorization"}],"code":401,"message":"Invalid Credentials"}})"},
     "HTTP 401 authError: Invalid Credentials"},
    {{503, R"({"error":{"errors":[{"domain":"global","reason":"backendError","message":"Backend Error"}],)"
           R"("code":503,"message":"Backend Error"}})"},
     "HTTP 503 backendError: Backend Error"},
    {{200, ProxyPage}, "HTTP 200"},
};

/// YouTube's spent quota, as the Data API's errors page shows it.
inline const TGoogleFailure QuotaExceeded = {
    {403, R"({"error":{"errors":[{"domain":"youtube.quota","reason":"quotaExceeded","message":"The request cannot )"
          R"(be completed because you have exceeded your <a href=\"/youtube/v3/getting-started#quota\">quota</a>."}],)"
          R"("code":403,"message":"The request cannot be completed because you have exceeded your )"
          R"(<a href=\"/youtube/v3/getting-started#quota\">quota</a>."}})"},
    "HTTP 403 quotaExceeded: The request cannot be completed because you have exceeded your "
    "<a href=\"/youtube/v3/getting-started#quota\">quota</a>."};

/// The error answers of the Atom feeds (Contacts, Picasa): an `errors` document, as the Google Data protocol's
/// reference shows it, or a line of plain text; and a proxy's page.
inline const TGoogleFailure AtomFailures[] = {
    {{403,
      "<?xml version='1.0' encoding='UTF-8'?><errors xmlns='http://schemas.google.com/g/2005'><error>"
      "<domain>usageLimits</domain><code>rateLimitExceeded</code><internalReason>Rate Limit Exceeded</internalReason>"
      "</error></errors>",
      {"Content-Type: application/vnd.google.gdata.error+xml"}},
     "HTTP 403 rateLimitExceeded: Rate Limit Exceeded"},
    {{401, "Token invalid - Invalid token: Token disabled, revoked, or expired.\n", {"Content-Type: text/plain"}},
     "HTTP 401: Token invalid - Invalid token: Token disabled, revoked, or expired."},
    {{503, "Service Unavailable", {"Content-Type: text/plain"}}, "HTTP 503: Service Unavailable"},
    {{200, ProxyPage, {"Content-Type: text/html"}}, "HTTP 200"},
};

/// A call of a component and the request that it makes, which `Good` answers as Google does.
struct TGoogleCall {
  std::string Name, Request;
  TReply Good;
  std::function<void()> Call;
  /// What the call names before the status in LastErrorDetail, with its ": ".
  std::string What = {};
};

/// Each call fails on each answer with LastError heInvalidAnswer and the detail of the row, and the good answer that
/// follows sets LastError 0 again.
inline void ExpectEachFailureTold(TLoopbackService& service, const TVOVizodBase& component,
                                  std::span<const TGoogleCall> calls, std::span<const TGoogleFailure> failures) {
  for (const auto& call : calls) {
    for (const auto& [reply, detail] : failures) {
      const auto row = call.Name + " answered " + std::to_string(reply.Status) + ' ' + reply.Body.substr(0, 60);
      service.Expect(call.Request).Reply(reply.Status, reply.Body, reply.Headers);
      call.Call();
      EXPECT_EQ(std::tuple(component.LastError(), component.LastErrorDetail()),
                std::tuple(heInvalidAnswer, call.What + detail))
          << row;
      service.Expect(call.Request).Reply(call.Good.Status, call.Good.Body, call.Good.Headers);
      call.Call();
      EXPECT_EQ(std::tuple(component.LastError(), component.LastErrorDetail()), std::tuple(0, "")) << row;
    }
  }
  service.Verify();
}

}  // namespace kalvern::test
