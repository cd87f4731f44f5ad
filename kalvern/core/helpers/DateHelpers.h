#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kalvern/platform/classes/DateTime.h"

namespace kalvern {

/// The services' date forms. The readers go by fixed positions and ignore a zone suffix; a field that is no number
/// reads as 0 (year, month and day as 1), and one that is out of range throws EConvertError.
struct TDateHelpers {
  /// 20140305T070809
  static std::string DateTimeToIso(TDateTime dt);
  /// 2014-03-05T07:08:09.000Z, with no zone shift.
  static std::string DateTimeToIsoDelimited(TDateTime dt);
  /// 2014-03-05T07:08:09+01:00, with the offset that the machine has now.
  static std::string DateTimeToWL(TDateTime dt);
  /// 2014-03-05T00:00:00Z
  static std::string DateToWL(TDateTime d);
  /// 2014-03-05
  static std::string DateToIso(TDateTime d);
  /// The Unix seconds, not milliseconds, of a local time.
  static std::string DateTimeToMSec(TDateTime dt);

  /// From Unix milliseconds and from the text of Unix seconds, with no zone shift. Milliseconds beyond the years 1 to
  /// 9999 give 0, as no date can hold them.
  static TDateTime MSecToTime(std::int64_t mSec);
  static TDateTime EpochToTime(std::string_view s);
  static TDateTime IsoToDateTime(std::string_view s);
  /// Moves the result from UTC to local time unless `IsUTC` is set.
  static TDateTime IsoToDateTime(std::string_view s, bool IsUTC);
  static TDateTime IsoToDate(std::string_view s);
  /// Reads "Wed Aug 27 13:08:45 +0000 2008".
  static TDateTime LongDateStrToDateTime(std::string_view s);
  /// 1 for "Jan" to 12 for "Dec"; 1 for any other text.
  static int MonthOfName(std::string_view Name);

  /// The local time `dt` on the clock that is in force now, so that DateTimeToWL of the result names the same instant.
  static TDateTime DateTimeToDaylightSavings(TDateTime dt);
  /// The Unix seconds of the present.
  static std::string GenerateTimeStamp();
  static std::string GenerateTimeStampDayLightSavingTime() { return GenerateTimeStamp(); }
};

/// Remembers the text from which a time was read. Reading drops the zone, so a time that is written back unchanged
/// must be that text again, or the event would move.
class TTimeAsRead {
 public:
  TDateTime Read(std::string_view Text);
  /// The text that was read when `Time` is still its value; otherwise `Time` as a local time with its offset.
  std::string Write(TDateTime Time) const;

 private:
  std::string FText;
};

}  // namespace kalvern
