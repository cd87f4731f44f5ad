// kalvern_bench SERVER FOLDER, run by scripts/bench. Ours and the reference take turns, so that each pair of a round
// meets the same machine; a figure is the median of the pairs' ratios, beside their spread.
#include <cstdio>
#include <exception>
#include <string_view>

#include "Harness.h"
#include "kalvern/core/wire/Hosts.h"

int main(int count, char** arguments) try {
  using namespace kalvern::bench;
  // A third argument, "many" or "masking", runs only the figures for many users or for the mask.
  const std::string_view only = count == 4 ? arguments[3] : "";
  Require(count == 3 || only == "many" || only == "masking", "Reading SERVER, FOLDER and, optionally, many or masking");
  Server = arguments[1];
  Folder = arguments[2];
  for (auto* host : kalvern::Hosts.All()) *host = Server;
  std::printf("%-58s %s\n", "Processor", Processor().c_str());
  if (only.empty()) {
    LargeTransfers();
    SmallRequests();
  }
  if (only.empty() || only == "many") {
    ManyUsers(1'000);
    ManyUsers(10'000);
  }
  if (only.empty()) DriveListing();
  if (only.empty() || only == "masking") Masking();
} catch (const std::exception& error) {
  std::fprintf(stderr, "%s\n", error.what());
  return 1;
}
