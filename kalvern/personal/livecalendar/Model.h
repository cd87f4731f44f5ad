#pragma once

#include "kalvern/core/helpers/DateHelpers.h"
#include "kalvern/core/wire/KeptSource.h"
#include "kalvern/core/wire/WireText.h"
#include "kalvern/platform/classes/Collection.h"
#include "kalvern/platform/formats/Json.h"

namespace kalvern::livecalendar {

enum class TAvailability { avFree, avBusy, avTentative, avOutOfOffice };
enum class TVisibility { viPublic, viPrivate };
using enum TAvailability;
using enum TVisibility;

/// An event.
class TLiveCalendarItem : public TCollectionItem {
 public:
  std::string ID, CalendarID, Summary, Description, Location;
  /// As read, the clock time in the service's zone, which is written back as the same instant. A time that the
  /// application sets is one of the machine's zone.
  TDateTime StartTime = Now().Date(), EndTime = StartTime;
  bool IsAllDay = false;
  TAvailability Availability = avFree;
  TVisibility Visibility = viPublic;
  /// These four are read and never sent.
  std::string Recurrence;
  bool IsRecurrent = false;
  TDateTime Created, Updated;

  /// Throws EConvertError for a time that is out of range.
  void FromJSON(const TJSONObject& jo);
  TJSONText ToJSON() const;
  /// Copies all but Created and Updated.
  void Assign(const TLiveCalendarItem& Source) { AssignExcept(*this, Source, Created, Updated); }
  std::string GetDisplayName() const override { return TextOrIndex(Summary); }

 protected:
  void Joined(int Earlier) override { Summary = "Item " + std::to_string(Earlier); }

 private:
  TTimeAsRead FStartAsRead, FEndAsRead;
  TKeptJSON FSource;
};
using TLiveCalendarItems = TCollection<TLiveCalendarItem>;

class TLiveCalendar : public TCollectionItem {
 public:
  std::string ID, Summary, Description;
  /// The user may not change its events.
  bool ReadOnly = true;

  void FromJSON(const TJSONObject& jo);
  void Assign(const TLiveCalendar& Source) { *this = Source; }
  std::string GetDisplayName() const override { return TextOrIndex(Summary, "Calendar"); }

 protected:
  void Joined(int Earlier) override { Summary = "Item " + std::to_string(Earlier); }
};
using TLiveCalendars = TCollection<TLiveCalendar>;

}  // namespace kalvern::livecalendar
