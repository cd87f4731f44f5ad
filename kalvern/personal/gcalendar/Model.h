#pragma once

#include <array>
#include <cstdint>

#include "kalvern/core/helpers/DateHelpers.h"
#include "kalvern/core/wire/KeptSource.h"
#include "kalvern/core/wire/WireText.h"
#include "kalvern/platform/classes/Collection.h"
#include "kalvern/platform/classes/StringList.h"
#include "kalvern/platform/formats/Json.h"

namespace kalvern::gcalendar {

enum class TStatus { stConfirmed, stTentative, stCancelled };
enum class TVisibility { viDefault, viPublic, viPrivate };
enum class TResponseStatus { rsNeedsAction, rsDeclined, rsTentative, rsAccepted };
enum class TReminderMethod { rmPopup, rmEmail, rmSMS };
// clang-format off
/// In both palettes the ordinal is the service's identifier. `icDefault` means that an event has no colour of its own.
enum class TGItemColor {
  icDefault, icBlue, icGreen, icPurple, icRed, icYellow, icOrange, icTurquoise, icGray, icBoldBlue, icBoldGreen,
  icBoldRed
};
enum class TGCalendarColor {
  ccBoldBrown, ccBrown, ccBoldRed, ccBoldOrange, ccBoldYellow, ccMediumGreen, ccDarkGreen, ccBoldGreen, ccLimeGreen,
  ccLightGreen, ccYellow, ccOrange, ccGreen, ccTurquoise, ccBlue, ccBoldBlue, ccBoldPurple, ccPurple, ccGray,
  ccLightGray, ccBoldGray, ccPink, ccBoldPing, ccDarkPurple
};
// clang-format on
using enum TStatus;
using enum TVisibility;
using enum TResponseStatus;
using enum TReminderMethod;
using enum TGItemColor;
using enum TGCalendarColor;

/// The display names of the event colours, by ordinal.
inline constexpr std::array<std::string_view, 12> GColorNames = {"Default", "Blue",     "Green",     "Purple",
                                                                 "Red",     "Yellow",   "Orange",    "Turquoise",
                                                                 "Gray",    "Boldblue", "BoldGreen", "BoldRed"};

/// 0x00BBGGRR.
using TColor = std::int32_t;
inline constexpr TColor clNone = 0x1FFFFFFF;

/// Reads "#RRGGBB" or "RRGGBB"; throws EConvertError for anything else.
TColor HexToColor(std::string_view Text);

class TGAttendee : public TCollectionItem {
 public:
  /// The guest's display name.
  std::string Summary;
  std::string Email;
  TResponseStatus Status = rsNeedsAction;

  void FromJSON(const TJSONObject& jo);
  void Assign(const TGAttendee& Source) { *this = Source; }
  std::string GetDisplayName() const override { return TextOrIndex(Summary, "Attendee"); }

 protected:
  void Joined(int Earlier) override { Summary = "Attendee " + std::to_string(Earlier); }

 private:
  friend class TGCalendarItem;

  /// The guest as read, with the response and the flags that the event's write-back keeps while Email is unchanged.
  TKeptJSON FSource;
};
using TGAttendees = TCollection<TGAttendee>;

class TGReminder : public TCollectionItem {
 public:
  TReminderMethod Method = rmPopup;
  int Minutes = 10;

  void FromJSON(const TJSONObject& jo);
  void Assign(const TGReminder& Source) { *this = Source; }
  std::string GetDisplayName() const override { return TextOrIndex("", "Reminder"); }
};
using TGReminders = TCollection<TGReminder>;
using TGDefaultReminders = TGReminders;

/// An event.
class TGCalendarItem : public TCollectionItem {
 public:
  std::string ID, ETag, CalendarID, Summary, Description, Location, TimeZone;
  /// As read, the clock time in the event's zone, which is written back as the same instant. A time that the
  /// application sets is one of the machine's zone.
  TDateTime StartTime = Now().Date(), EndTime = StartTime;
  bool IsAllDay = false;
  TDateTime Created, Updated;
  TStatus Status = stConfirmed;
  TVisibility Visibility = viPublic;
  TGItemColor Color = icDefault;
  /// One rule. Several that were read stand joined by commas, and are written back apart while the text is unchanged.
  std::string Recurrence;
  std::string RecurringID;
  int Sequence = -1;
  TGAttendees Attendees{this};
  /// Only sent when UseDefaultReminders is false.
  TGReminders Reminders{this};
  bool UseDefaultReminders = true;

  /// Throws EConvertError or EInvalidCast for a number or an object that is none; passes over a list that is none.
  void FromJSON(const TJSONObject& jo);
  /// The body that creates or replaces the event; it asks for the next Sequence.
  TJSONText ToJSON() const;
  /// Copies all but what the service assigns: Status, ETag, Sequence, Created and Updated.
  void Assign(const TGCalendarItem& Source);
  std::string GetDisplayName() const override { return TextOrIndex(Summary); }

 protected:
  void Joined(int Earlier) override { Summary = "Item " + std::to_string(Earlier); }

 private:
  void ReadRules(const TJSONValue& rules);
  void ReadTime(const TJSONObject& jo, TDateTime& time, TTimeAsRead& asRead);
  TJSONText WriteTime(TDateTime time, const TTimeAsRead& asRead) const;

  TTimeAsRead FStartAsRead, FEndAsRead;
  TStringList FRulesAsRead;
  TKeptJSON FSource;
};

class TGCalendarItems : public TCollection<TGCalendarItem> {
 public:
  using TCollection::TCollection;

  TGCalendarItem* GetItemByID(std::string_view ID) { return Find(ID); }
};

/// A calendar of the user's list.
class TGCalendar : public TCollectionItem {
 public:
  std::string ID, Summary, Description, Location, TimeZone;
  bool Primary = false;
  TGCalendarColor Color = ccGray;
  TColor BackgroundColor = 0, ForeGroundColor = 0;
  TGDefaultReminders DefaultReminders{this};

  void FromJSON(const TJSONObject& jo);
  /// Copies all but the two TColor values and the default reminders.
  void Assign(const TGCalendar& Source);
  std::string GetDisplayName() const override { return TextOrIndex(Summary, "Calendar"); }

 protected:
  void Joined(int Earlier) override { Summary = "Item " + std::to_string(Earlier); }
};
using TGCalendars = TCollection<TGCalendar>;

/// An entry of a colour palette.
class TGColor : public TCollectionItem {
 public:
  int ID = -1;
  TColor BackgroundColor = clNone, ForegroundColor = clNone;

  void Assign(const TGColor& Source) { *this = Source; }
  std::string GetDisplayName() const override { return "Color " + std::to_string(ID); }
};
using TGColors = TCollection<TGColor>;

/// Replaces `Colors` by the entries 1 to 24 of one palette.
void ParseColor(const TJSONObject& Palette, TGColors& Colors);

}  // namespace kalvern::gcalendar
