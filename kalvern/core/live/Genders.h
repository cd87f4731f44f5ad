#pragma once

#include "kalvern/core/live/VOVizodCustomLive.h"
#include "kalvern/core/wire/EnumTable.h"

namespace kalvern {

/// How the Live services write a gender; geNotSpecified has no text.
inline constexpr TEnumText<TGender> LiveGenders[] = {{geFemale, "female"}, {geMale, "male"}};

}  // namespace kalvern
