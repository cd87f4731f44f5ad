/*
 * Times pieces of work, sets ours beside a reference and prints one row for each figure. Compare
 * passes both works to Turns, which gives a column of seconds for each; Ratio divides the columns
 * round by round and hands the median to Print, which judges it against the target. Server and
 * Folder are shared by the rooms and must be set before one runs, as Nginx finds its pid file
 * through Folder.
 */
#include "Harness.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "kalvern/platform/classes/Errors.h"

namespace kalvern::bench {

std::string Server, Folder;

void Require(bool condition, const char* what) {
  if (!condition) throw Exception(std::string(what) + " failed");
}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Print(const char* work, const std::string& figure, double value, TBound bound, double target) {
  // 1.054 becomes 105 / 100, the same double as a target written 1.05, so that "at most" holds on
  // equality.
  const double shown = std::round(value * 100) / 100;
  const bool met = bound == TBound::AtMost  ? shown <= target
                   : bound == TBound::Under ? shown < target
                                            : shown >= target;
  // Indexed by the value of TBound, so the words must keep the order of its enumerators.
  static const char* const Words[] = {"", "at most", "under", "at least"};
  std::printf("%-58s %-44s %8.2f", work, figure.c_str(), shown);
  if (bound != TBound::None)
    std::printf("  %-8s %-5g %s", Words[static_cast<int>(bound)], target, met ? "met" : "MISSED");
  std::printf("\n");
  std::fflush(stdout);
}

// Takes a copy, since Ratio still needs the callers' values in round order. An even count gives
// the mean of the middle two: 1, 2, 4, 10 gives 3. There must be at least one value.
double Median(std::vector<double> values) {
  std::ranges::sort(values);
  const auto middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::vector<std::vector<double>> Turns(int rounds, const std::vector<TRound>& works) {
  std::vector<std::vector<double>> seconds(works.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < works.size(); ++i) seconds[i].push_back(works[i]());
  }
  return seconds;
}

void Ratio(const char* work, const std::vector<double>& ours, const std::vector<double>& reference, TBound bound,
           double target, const char* unit, double scale) {
  std::vector<double> ratios;
  // Item i of both columns must come from the same round, and `reference` must be at least as long
  // as `ours`.
  for (std::size_t i = 0; i < ours.size(); ++i) ratios.push_back(ours[i] / reference[i]);
  char figure[96];
  std::snprintf(figure, sizeof figure, "%.4g : %.4g %s, %.2f to %.2f", Median(ours) * scale, Median(reference) * scale,
                unit, *std::ranges::min_element(ratios), *std::ranges::max_element(ratios));
  Print(work, figure, Median(ratios), bound, target);
}

void Compare(const char* work, int rounds, const TRound& ours, const TRound& reference, TBound bound, double target) {
  const auto seconds = Turns(rounds, {ours, reference});
  Ratio(work, seconds[0], seconds[1], bound, target);
}

std::string Processor() {
  std::ifstream info("/proc/cpuinfo");
  std::string model = "an unnamed processor";
  for (std::string line; std::getline(info, line);) {
    if (line.starts_with("model name")) {
      model = line.substr(line.find(':') + 2);
      break;
    }
  }
  return model + ", " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " processors online";
}

double ProcessorSeconds(pid_t pid) {
  if (pid == 0) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
  }
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  // The second field is the program's name in parentheses, which may itself hold spaces or a ")".
  // Reading therefore starts after the last ")" and its space, at field 3.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; fields >> field && i <= 15; ++i) {
    if (i >= 14) ticks += std::stod(field);  // utime and stime
  }
  // The kernel counts in clock ticks: at 100 a second, 250 ticks are 2.5 seconds.
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

pid_t Nginx() {
  pid_t pid = 0;
  std::ifstream(Folder + "/nginx.pid") >> pid;
  return pid;
}

}  // namespace kalvern::bench
