// kalvern_bench SERVER FOLDER, run by scripts/bench. Ours and the reference take turns, so that each pair of a round
// meets the same machine; a figure is the median of the pairs' ratios, beside their spread.
#include <cstdio>
#include <exception>
#include <string_view>

#include "Harness.h"
#include "kalvern/core/wire/Hosts.h"

int main(int count, char** arguments) try {
  using namespace kalvern::bench;
  // A third argument, "many", runs only the figures for many users.
  const bool manyOnly = count == 4 && std::string_view(arguments[3]) == "many";
  Require(count == 3 || manyOnly, "Reading SERVER, FOLDER and, optionally, many");
  Server = arguments[1];
  Folder = arguments[2];
  for (auto* host : kalvern::Hosts.All()) *host = Server;
  if (!manyOnly) {
    LargeTransfers();
    SmallRequests();
  }
  ManyUsers(1'000);
  ManyUsers(10'000);
  if (!manyOnly) DriveListing();
} catch (const std::exception& error) {
  std::fprintf(stderr, "%s\n", error.what());
  return 1;
}
