#include "kalvern/core/helpers/DateHelpers.h"

#include <algorithm>

#include "kalvern/platform/classes/Strings.h"

namespace kalvern {
namespace {

using namespace std::chrono;

std::string_view Slice(std::string_view s, std::size_t start, std::size_t length) {
  return s.substr(std::min(start, s.size()), length);
}

int Field(std::string_view s, std::size_t start, std::size_t length = 2) {
  return TryStrTo<int>(Slice(s, start, length)).value_or(0);
}

/// 2014-03-05T07:08:09
std::string Delimited(TDateTime dt) {
  const auto fields = dt.Fields();
  return TDateHelpers::DateToIso(dt) + 'T' + ZeroPadded(fields.Hour, 2) + ':' + ZeroPadded(fields.Minute, 2) + ':' +
         ZeroPadded(fields.Second, 2);
}

}  // namespace

std::string TDateHelpers::DateTimeToIso(TDateTime dt) {
  return ReplaceAll(ReplaceAll(Delimited(dt), "-", ""), ":", "");
}

std::string TDateHelpers::DateTimeToIsoDelimited(TDateTime dt) { return Delimited(dt) + ".000Z"; }

std::string TDateHelpers::DateTimeToWL(TDateTime dt) {
  const auto offset = static_cast<int>(duration_cast<minutes>(ZoneOffsetAtUTC(NowUTC())).count());
  return Delimited(dt) + (offset < 0 ? '-' : '+') + ZeroPadded(std::abs(offset) / 60, 2) + ':' +
         ZeroPadded(std::abs(offset) % 60, 2);
}

std::string TDateHelpers::DateToWL(TDateTime d) { return DateToIso(d) + "T00:00:00Z"; }

std::string TDateHelpers::DateToIso(TDateTime d) {
  const auto fields = d.Fields();
  return ZeroPadded(fields.Year, 4) + '-' + ZeroPadded(fields.Month, 2) + '-' + ZeroPadded(fields.Day, 2);
}

std::string TDateHelpers::DateTimeToMSec(TDateTime dt) {
  return std::to_string(round<seconds>((dt - ZoneOffsetAtLocal(dt)).TimePoint()).time_since_epoch().count());
}

TDateTime TDateHelpers::MSecToTime(std::int64_t mSec) {
  // The first moment of the year 1 and of the year 10000. A date cannot hold what lies beyond them.
  constexpr std::int64_t First = -62'135'596'800'000, End = 253'402'300'800'000;
  return mSec >= First && mSec < End ? TDateTime::FromUnix(static_cast<double>(mSec) / 1000) : TDateTime();
}

TDateTime TDateHelpers::EpochToTime(std::string_view s) {
  return TDateTime::FromUnix(static_cast<double>(StrTo<std::int64_t>(s)));
}

TDateTime TDateHelpers::IsoToDateTime(std::string_view s) {
  const auto date = IsoToDate(s).Fields();
  return {date.Year, date.Month, date.Day, Field(s, 11), Field(s, 14), Field(s, 17)};
}

TDateTime TDateHelpers::IsoToDateTime(std::string_view s, bool IsUTC) {
  const auto time = IsoToDateTime(s);
  return IsUTC ? time : time + duration_cast<minutes>(ZoneOffsetAtLocal(time));
}

TDateTime TDateHelpers::IsoToDate(std::string_view s) {
  return {std::max(Field(s, 0, 4), 1), std::max(Field(s, 5), 1), std::max(Field(s, 8), 1)};
}

TDateTime TDateHelpers::LongDateStrToDateTime(std::string_view s) {
  const auto year = Field(s, s.size() - std::min<std::size_t>(s.size(), 4), 4);
  const auto time = Slice(s, std::min(s.find(' ', 9), s.size()) + 1, 8);
  return {std::max(year, 1), MonthOfName(Slice(s, 4, 3)), std::max(Field(s, 8), 1), Field(time, 0), Field(time, 3),
          Field(time, 6)};
}

int TDateHelpers::MonthOfName(std::string_view Name) {
  constexpr std::string_view Names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return static_cast<int>(std::ranges::find(Names, Name) - std::begin(Names)) % 12 + 1;
}

TDateTime TDateHelpers::DateTimeToDaylightSavings(TDateTime dt) {
  return TDateTime(floor<seconds>(dt.TimePoint())) - ZoneOffsetAtLocal(dt) + ZoneOffsetAtUTC(NowUTC());
}

std::string TDateHelpers::GenerateTimeStamp() { return std::to_string(NowUTC().Unix()); }

TDateTime TTimeAsRead::Read(std::string_view Text) {
  const auto time = TDateHelpers::IsoToDateTime(Text);
  FText = Text;
  return time;
}

std::string TTimeAsRead::Write(TDateTime Time) const {
  const bool namesInstant = FText.find_first_of("Zz+-", 19) != std::string::npos;
  if (namesInstant && TDateHelpers::IsoToDateTime(FText) == Time) return FText;
  return TDateHelpers::DateTimeToWL(TDateHelpers::DateTimeToDaylightSavings(Time));
}

}  // namespace kalvern
