#pragma once

#include <chrono>
#include <compare>
#include <functional>

namespace kalvern {

/// The calendar fields of a date-time.
struct TDateTimeFields {
  int Year = 1, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
};

/// A date and a time of day, to the millisecond, with no zone attached. Its number counts days from 30 December
/// 1899; the default is that day 0, which stands for "not set".
class TDateTime {
 public:
  using TTimePoint = std::chrono::sys_time<std::chrono::milliseconds>;

  constexpr TDateTime() = default;
  /// The fields that `time` has in UTC.
  constexpr explicit TDateTime(TTimePoint time) : FTime(time) {}
  /// Throws EConvertError when the fields name no moment of the years 1 to 9999, as the From functions do.
  TDateTime(int Year, int Month, int Day, int Hour = 0, int Minute = 0, int Second = 0);
  static TDateTime FromDays(double Days);
  static TDateTime FromUnix(double Seconds);

  TTimePoint TimePoint() const { return FTime; }
  double Days() const;
  /// Whole seconds since 1970, with no zone shift.
  std::int64_t Unix() const;
  TDateTimeFields Fields() const;
  /// Midnight of the same day.
  TDateTime Date() const { return TDateTime(std::chrono::floor<std::chrono::days>(FTime)); }

  /// False for day 0.
  explicit operator bool() const { return *this != TDateTime(); }
  auto operator<=>(const TDateTime&) const = default;
  TDateTime operator+(std::chrono::milliseconds span) const { return TDateTime(FTime + span); }
  TDateTime operator-(std::chrono::milliseconds span) const { return TDateTime(FTime - span); }

 private:
  TTimePoint FTime{std::chrono::days(-25569)};
};

/// Gives the present moment. A test may replace it before any other thread runs.
extern std::function<std::chrono::system_clock::time_point()> Clock;

/// The present in UTC, and in the machine's zone.
TDateTime NowUTC();
TDateTime Now();
/// How far the machine's zone is ahead of UTC at a moment given in UTC, and at one given in local time.
std::chrono::seconds ZoneOffsetAtUTC(TDateTime Moment);
std::chrono::seconds ZoneOffsetAtLocal(TDateTime Moment);

}  // namespace kalvern
