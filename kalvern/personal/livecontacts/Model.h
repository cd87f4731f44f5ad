#pragma once

#include "kalvern/core/live/VOVizodCustomLive.h"
#include "kalvern/platform/classes/Collection.h"

namespace kalvern::livecontacts {

class TLiveContactItem : public TCollectionItem {
 public:
  std::string ID, FirstName, LastName, FullName;
  /// The contact's own identifier as a Live user, when it is one.
  std::string UserID;
  TGender Gender = geNotSpecified;
  /// 0 when not known.
  int BirthDay = 0, BirthMonth = 0;
  bool IsFriend = false, IsFavorite = false;

  void FromJSON(const TJSONObject& jo);
  TJSONText ToJSON() const;
  /// Copies all but FullName.
  void Assign(const TLiveContactItem& Source);
  std::string GetDisplayName() const override { return TextOrIndex(FirstName); }

 protected:
  void Joined(int Earlier) override { FirstName = "Item " + std::to_string(Earlier); }
};
using TLiveContactItems = TCollection<TLiveContactItem>;

}  // namespace kalvern::livecontacts
