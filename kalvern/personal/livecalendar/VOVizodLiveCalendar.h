#pragma once

#include "kalvern/personal/livecalendar/VOVizodCustomLiveCalendar.h"

namespace kalvern::livecalendar {

/// Live Calendar as it stands on the palette.
class TKoxQelLiveCalendar : public TIWQelCustomLiveCalendar {
 public:
  using TIWQelCustomLiveCalendar::TIWQelCustomLiveCalendar;
};

}  // namespace kalvern::livecalendar
