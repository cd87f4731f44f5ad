#pragma once

#include "kalvern/core/live/VOVizodLiveIW.h"
#include "kalvern/personal/livecalendar/Model.h"

namespace kalvern::livecalendar {

/// The user's Windows Live calendars and their events (API v5.0). Each call that Live answers with no result sets
/// LastError to heInvalidAnswer with the status and Live's words, and one that it answers sets 0.
class TIWQelCustomLiveCalendar : public TCloudLiveIW {
 public:
  explicit TIWQelCustomLiveCalendar(TComponent* AOwner = nullptr);

  TLiveCalendars Calendars{this};
  TLiveCalendarItems Items{this};

  /// Replaces Calendars, which stays as it is when the service refuses.
  void GetCalendars();
  /// Each replaces Items by the events of a calendar, or by the user's own when `ID` is empty; Items stays as it is
  /// when the service refuses. The span runs between two midnights of UTC, and only counts when both its ends are set.
  void GetCalendar(const std::string& ID = {}, TDateTime FromDate = {}, TDateTime ToDate = {});
  void GetCalendar(TDateTime FromDate, TDateTime ToDate) { GetCalendar("", FromDate, ToDate); }
  /// The event, which lives until the next call; nullptr when the service has none.
  TLiveCalendarItem* GetItemByID(const std::string& ID);

  /// Creates the event in Item.CalendarID and sets its two identifiers. A refusal leaves `Item` as it was.
  void Add(TLiveCalendarItem& Item);
  /// These give nothing, and leave `Item` as and where it is.
  void Update(const TLiveCalendarItem& Item);
  void Delete(const TLiveCalendarItem& Item);

 private:
  TLiveCalendarItems FResult{this};
};

}  // namespace kalvern::livecalendar
