#pragma once

#include "kalvern/core/live/VOVizodCustomLive.h"
#include "kalvern/core/wire/EnumTable.h"

namespace kalvern {

/// How the Live services write a gender. The one that the user did not tell has no text.
inline constexpr TEnumText<TGender> LiveGenders[] = {{geFemale, "female"}, {geMale, "male"}};

}  // namespace kalvern
