#pragma once

#include "kalvern/core/live/VOVizodLiveIW.h"
#include "kalvern/personal/livecontacts/Model.h"

namespace kalvern::livecontacts {

/// The user's Windows Live contacts (API v5.0).
class TIWQelCustomLiveContacts : public TCloudLiveIW {
 public:
  explicit TIWQelCustomLiveContacts(TComponent* AOwner = nullptr);

  TLiveContactItems Items{this};

  /// Replaces Items, which stays as it is when the service refuses.
  void GetContacts();
  /// Creates the contact. Reports nothing, not even the new identifier.
  void Add(const TLiveContactItem& Item);
};

}  // namespace kalvern::livecontacts
