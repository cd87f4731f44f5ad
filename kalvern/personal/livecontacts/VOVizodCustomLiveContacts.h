#pragma once

#include "kalvern/core/live/VOVizodLiveIW.h"
#include "kalvern/personal/livecontacts/Model.h"

namespace kalvern::livecontacts {

/// The user's Windows Live contacts (API v5.0). Each call that Live answers with no result sets LastError to
/// heInvalidAnswer with the status and Live's words, and one that it answers sets 0.
class TIWQelCustomLiveContacts : public TCloudLiveIW {
 public:
  explicit TIWQelCustomLiveContacts(TComponent* AOwner = nullptr);

  TLiveContactItems Items{this};

  /// Replaces Items, which stays as it is when the service refuses.
  void GetContacts();
  /// Creates the contact. Gives nothing, not even the new identifier.
  void Add(const TLiveContactItem& Item);
};

}  // namespace kalvern::livecontacts
