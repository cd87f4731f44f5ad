#pragma once

#include "kalvern/personal/gcalendar/VOVizodCustomGCalendar.h"

namespace kalvern::gcalendar {

/// Google Calendar as it stands on the palette.
class TKoxQelGCalendar : public TIWQelCustomGCalendar {
 public:
  using TIWQelCustomGCalendar::TIWQelCustomGCalendar;
};

}  // namespace kalvern::gcalendar
