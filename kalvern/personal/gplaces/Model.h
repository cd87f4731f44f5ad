#pragma once

#include "kalvern/platform/classes/Collection.h"
#include "kalvern/platform/classes/StringList.h"
#include "kalvern/platform/formats/Json.h"

namespace kalvern::gplaces {

struct TPhotoItem {
  /// What Google's photo service takes.
  std::string Reference;

  void FromJSON(const TJSONObject& jo) { Reference = jo["photo_reference"].Text(); }
};
using TPhotoItems = TCollection<TPhotoItem>;

struct TGPlacesAddress {
  std::string FormattedAddress;
  /// The long names of the address's components, in Google's order.
  TStringList Parts;

  void FromJSON(const TJSONObject& jo);
};

/// A place.
class TGPlacesItem : public TCollectionItem {
 public:
  std::string PlaceId, Title;
  double Lat = 0, Long = 0;
  std::string Icon;
  /// False also when the opening hours are not known.
  bool Open = false;
  std::string Vicinity;
  /// "/" for a place that has none.
  std::string Rating;
  TPhotoItems Photos{this};
  TStringList Types;
  /// Empty until GetDetails has read them.
  TGPlacesAddress Address;
  std::string Phone, Website;

  /// Reads a search result. Throws EConvertError for a coordinate that is no number.
  void FromJSON(const TJSONObject& jo);
  void Assign(const TGPlacesItem& Source) { *this = Source; }
  /// Reads the details of `PlaceItem` through the component of this item, and gives `PlaceItem`. It stays as it was
  /// when Google refuses or this item has no component.
  TGPlacesItem& GetDetails(TGPlacesItem& PlaceItem) const;
};
using TGPlacesItems = TCollection<TGPlacesItem>;

}  // namespace kalvern::gplaces
