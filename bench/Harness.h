// What the rooms of kalvern_bench share: the server and folder of the run, rounds in turns, and rows printed beside
// their targets. Each room measures one kind of work; a row goes in the room of its kind, and a new kind is a room of
// its own that main() runs.
#pragma once

#include <sys/types.h>

#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace kalvern::bench {

/// Does the work once and gives the seconds that count.
using TRound = std::function<double()>;

/// The address of nginx on loopback, and the folder of the run, from the command line.
extern std::string Server, Folder;

void Require(bool condition, const char* what);
double Seconds(const std::function<void()>& work);

enum class TBound { None, AtMost, Under, AtLeast };

/// The verdict is given on the value as printed, so that a row never reads "1.05, at most 1.05, MISSED".
void Print(const char* work, const std::string& figure, double value, TBound bound = TBound::None, double target = 0);
double Median(std::vector<double> values);
/// Runs the works in turns, so that each round meets all of them on the same machine; gives each one's seconds.
std::vector<std::vector<double>> Turns(int rounds, const std::vector<TRound>& works);
/// The median of the ratios of one round's pair, with their spread and both medians.
void Ratio(const char* work, const std::vector<double>& ours, const std::vector<double>& reference,
           TBound bound = TBound::None, double target = 0, const char* unit = "ms", double scale = 1000);
void Compare(const char* work, int rounds, const TRound& ours, const TRound& reference, TBound bound, double target);

/// The processor's model as the kernel names it, and how many processors are online: the figures of one machine are
/// compared only with those of another that reads the same.
std::string Processor();

/// The seconds of processor time that a process has used; of this one when `pid` is 0.
double ProcessorSeconds(pid_t pid = 0);
pid_t Nginx();

/// A page of a Google Drive listing as the service sends it: the items `ids` of a drive of `count` items, whose
/// parents `random` draws, and the address of the page that begins with item `next`, when that is not 0.
std::string ListingPage(std::span<const int> ids, int count, std::mt19937& random, int next);

// The rooms, one file each.
void LargeTransfers();
void SmallRequests();
void ManyUsers(int count);
void DriveListing();
void Masking();

}  // namespace kalvern::bench
