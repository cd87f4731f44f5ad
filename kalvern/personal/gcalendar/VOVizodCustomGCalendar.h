#pragma once

#include "kalvern/core/google/VOVizodGoogleIW.h"
#include "kalvern/personal/gcalendar/Model.h"

namespace kalvern::gcalendar {

/// The user's Google calendars and their events (API v3). An empty calendar identifier means the primary calendar.
/// Each call that Google answers sets LastError: 0, or heInvalidAnswer when Google refused or the answer is not
/// Google's, with Google's reason and message in LastErrorDetail, as in "HTTP 403 rateLimitExceeded: Rate Limit
/// Exceeded".
class TIWQelCustomGCalendar : public TCloudGoogleIW {
 public:
  explicit TIWQelCustomGCalendar(TComponent* AOwner = nullptr);

  TGCalendars Calendars{this};
  TGCalendarItems Items{this};
  TGColors ItemColors{this}, CalendarColors{this};

  /// Replaces Calendars, which ends up empty when Google refuses.
  void GetCalendars();
  /// Each replaces Items by at most `MaxResults` events, or by none when Google refuses. Times are local; the span
  /// only counts when both its ends are set.
  void GetCalendar(const std::string& ID, TDateTime FromDate, TDateTime ToDate, int MaxResults = 250);
  void GetCalendar(const std::string& ID, TDateTime ChangedSince, int MaxResults = 250);
  void GetCalendar(const std::string& ID, int MaxResults = 250);
  void GetCalendar(TDateTime FromDate, TDateTime ToDate, int MaxResults = 250);
  /// Replaces both palettes, which stay as they are when Google refuses.
  void GetColors();
  /// The event, which lives until the next call; nullptr when Google has none.
  TGCalendarItem* GetItemByID(const std::string& CalendarID, const std::string& ItemID);

  /// Creates the event in Item.CalendarID and reads Google's copy back. A refusal leaves `Item` as it was.
  void Add(TGCalendarItem& Item);
  /// These report through LastError alone, and leave `Item` as and where it is. An event that is gone already (404,
  /// 410) counts as deleted.
  void Update(const TGCalendarItem& Item);
  void Delete(const TGCalendarItem& Item);

  using TCloudGoogleIW::AccessTokenLifeTime;

 protected:
  int GetVersionNr() const override { return MakeVersion(1, 0, 7, 3); }

 private:
  void GetCalendarInt(const std::string& ID, TDateTime FromDate, TDateTime ToDate, TDateTime ChangedSince,
                      int MaxResults);
  TAddress EventAddress(const std::string& CalendarID, const std::string& ItemID) const;

  TGCalendarItems FResult{this};
};

}  // namespace kalvern::gcalendar
