#pragma once

#include "kalvern/personal/livecontacts/VOVizodCustomLiveContacts.h"

namespace kalvern::livecontacts {

/// Live Contacts as it stands on the palette.
class TKoxQelLiveContacts : public TIWQelCustomLiveContacts {
 public:
  using TIWQelCustomLiveContacts::TIWQelCustomLiveContacts;
};

}  // namespace kalvern::livecontacts
