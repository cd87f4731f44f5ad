#pragma once

#include "kalvern/personal/gtasks/VOVizodCustomGTasks.h"

namespace kalvern::gtasks {

/// Google Tasks as it stands on the palette.
class TKoxQelGTasks : public TIWQelCustomGTasks {
 public:
  using TIWQelCustomGTasks::TIWQelCustomGTasks;
};

}  // namespace kalvern::gtasks
