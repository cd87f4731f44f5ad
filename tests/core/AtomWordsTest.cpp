#include <chrono>

#include "kalvern/core/google/GoogleAccount.h"
#include "tests/support/ServiceTest.h"

namespace kalvern::test {
namespace {

// The error answers of the Atom feeds, as the Google Data protocol's reference shows them, and what stands around them.
TEST(AtomWords, AreTheFirstErrorOrTheFirstLine) {
  const std::pair<std::string, TServiceWords> rows[] = {
      {"<?xml version='1.0' encoding='UTF-8'?><errors xmlns='http://schemas.google.com/g/2005'><error>"
       "<domain>GData</domain><code>InvalidRequestUriException</code><internalReason>Invalid request URI"
       "</internalReason></error><error><code>second</code></error></errors>",
       {"InvalidRequestUriException", "Invalid request URI"}},
      {"  <errors><error><domain>GData</domain></error></errors>\n", {}},
      {"Token invalid - Invalid token: Token disabled, revoked, or expired.\r\nmore\n",
       {"", "Token invalid - Invalid token: Token disabled, revoked, or expired."}},
      {"\n  Photo limit reached \n", {"", "Photo limit reached"}},
      {R"({"error":{"errors":[{"reason":"rateLimitExceeded"}],"code":403,"message":"Rate Limit Exceeded"}})",
       {"rateLimitExceeded", "Rate Limit Exceeded"}},
      // Pages that are not Google's say nothing.
      {"<html><head><title>Token invalid</title></head><body>Error 401</body></html>", {}},
      {"<errors><error><code>cut", {}},
      {"", {}},
  };
  for (const auto& [body, words] : rows) EXPECT_EQ(AtomWords({401, body}), words) << body;
}

TEST(AtomWords, TakeTimeInProportionToTheAnswer) {
  const auto timed = [](const std::string& body) {
    const auto start = std::chrono::steady_clock::now();
    AtomWords({503, body});
    return std::chrono::steady_clock::now() - start;
  };
  for (const std::string unit : {"<errors><error>", "<", "a", "{\"error\":["}) {
    std::string small, large;
    for (int i = 0; i < (1 << 16); ++i) small += unit;
    for (int i = 0; i < 16; ++i) large += small;
    const auto few = timed(small), many = timed(large);
    EXPECT_LT(many, few * 64 + std::chrono::milliseconds(50)) << unit;
  }
}

}  // namespace
}  // namespace kalvern::test
