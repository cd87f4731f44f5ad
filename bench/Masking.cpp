// Masking what the log shows, through the public Log: adversarial texts against an ordinary answer.
#include <algorithm>
#include <numeric>

#include "Harness.h"
#include "kalvern/core/VOVizodBase.h"

namespace kalvern::bench {
namespace {

constexpr std::size_t Size = 16 << 20;

std::string Repeated(std::string_view piece) {
  std::string text;
  while (text.size() < Size) text += piece;
  return text;
}

/// The seconds that logging `text` takes; the line goes to /dev/null, so that what counts is the mask.
double LoggingSeconds(const std::string& text) {
  TVOVizodBase component;
  component.Logging = true;
  component.SetLogFileName("/dev/null");
  return Seconds([&] { component.Log(text); });
}

}  // namespace

void Masking() {
  std::vector<int> ids(Size / 180);
  std::iota(ids.begin(), ids.end(), 0);
  std::mt19937 random(1);
  const auto listing = ListingPage(ids, static_cast<int>(ids.size()), random, 0);
  // Encoded fields, "=" runs and names without values: each reaches a form at nearly every character.
  const std::string adversarial[] = {
      Repeated("%26token%3Dx"),
      std::string(Size, '='),
      Repeated(R"(access_token=&"refresh_token":1,<token/>Authorization: Bearer )"
               "\r\n"),
  };
  const auto perMiB = [](const std::string& text, double seconds) {
    return seconds * static_cast<double>(1 << 20) / static_cast<double>(text.size());
  };
  const auto seconds = Turns(7, {[&] {
                                   double slowest = 0;
                                   for (const auto& text : adversarial) {
                                     slowest = std::max(slowest, perMiB(text, LoggingSeconds(text)));
                                   }
                                   return slowest;
                                 },
                                 [&] { return perMiB(listing, LoggingSeconds(listing)); }});
  Ratio("Masking, slowest adversarial text : Drive listing, per MiB", seconds[0], seconds[1], TBound::AtMost, 3);
}

}  // namespace kalvern::bench
