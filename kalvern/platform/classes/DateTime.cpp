/*
 * Converts between calendar fields, day numbers and Unix seconds, and finds the machine's zone
 * offsets. Each value is held as milliseconds from 1970, so the conversions shift or scale that
 * one count.
 */
#include "kalvern/platform/classes/DateTime.h"

#include <cmath>
#include <ctime>

#include "kalvern/platform/classes/Errors.h"

namespace kalvern {

using namespace std::chrono;

std::function<system_clock::time_point()> Clock = system_clock::now;

TDateTime::TDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second) {
  const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
  const auto date = year(Year) / Month / Day;
  // The ranges are tested on the plain ints because the chrono types hold narrower values, in
  // which month 257 could pass as 1. date.ok() then refuses days such as 30 February.
  if (!within(Year, 1, 9999) || !within(Month, 1, 12) || !within(Day, 1, 31) || !date.ok()) {
    throw EConvertError("Invalid argument to date encode");
  }
  if (!within(Hour, 0, 23) || !within(Minute, 0, 59) || !within(Second, 0, 59)) {
    throw EConvertError("Invalid argument to time encode");
  }
  FTime = sys_days(date) + hours(Hour) + minutes(Minute) + seconds(Second);
}

// 25569 is the day number of 1 January 1970: 25570.5 gives 129600 seconds, noon on 2 January.
TDateTime TDateTime::FromDays(double Days) { return FromUnix((Days - 25569) * 86400); }

TDateTime TDateTime::FromUnix(double Seconds) {
  constexpr double Year1 = -62135596800, Year10000 = 253402300800;
  // Written as a negation so that NaN, which fails both comparisons, throws too.
  if (!(Seconds >= Year1 && Seconds < Year10000)) throw EConvertError("Invalid argument to date encode");
  return TDateTime(TTimePoint(milliseconds(std::llround(Seconds * 1000))));
}

double TDateTime::Days() const { return duration<double, days::period>(FTime - TDateTime().FTime).count(); }

// Rounds down, not toward zero: half a second before 1970 is -1.
std::int64_t TDateTime::Unix() const { return floor<seconds>(FTime).time_since_epoch().count(); }

TDateTimeFields TDateTime::Fields() const {
  const year_month_day date(floor<days>(FTime));
  // Seconds since midnight, 0 to 86399 for dates before 1970 too: 45296 is 12:34:56.
  const auto second = static_cast<int>(Unix() - Date().Unix());
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          second / 3600,
          second / 60 % 60,
          second % 60};
}

TDateTime NowUTC() { return TDateTime(floor<milliseconds>(Clock())); }

TDateTime Now() {
  const auto now = NowUTC();
  return now + ZoneOffsetAtUTC(now);
}

seconds ZoneOffsetAtUTC(TDateTime Moment) {
  const std::time_t time = Moment.Unix();
  std::tm local{};
  localtime_r(&time, &local);
  return seconds(local.tm_gmtoff);
}

seconds ZoneOffsetAtLocal(TDateTime Moment) {
  // A time that a shift repeats is its first occurrence; one that a shift skips counts by the earlier offset.
  const auto earlier = ZoneOffsetAtUTC(Moment - days(1)), later = ZoneOffsetAtUTC(Moment + days(1));
  // Tries both offsets. When clocks go from +1 to +2 hours at 01:00 UTC, local 03:30 fits only +2,
  // while the skipped 02:30 fits neither and takes +1.
  return ZoneOffsetAtUTC(Moment - earlier) != earlier && ZoneOffsetAtUTC(Moment - later) == later ? later : earlier;
}

}  // namespace kalvern
