#pragma once

#include "kalvern/personal/gcontacts/VOVizodCustomGContacts.h"

namespace kalvern::gcontacts {

/// Google Contacts as it stands on the palette.
class TKoxQelGContacts : public TIWQelCustomGContacts {
 public:
  using TIWQelCustomGContacts::TIWQelCustomGContacts;
};

}  // namespace kalvern::gcontacts
