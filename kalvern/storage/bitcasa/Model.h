#pragma once

#include "kalvern/core/drive/CloudItems.h"
#include "kalvern/platform/formats/Json.h"

namespace kalvern::bitcasa {

/// A file or a folder of a Bitcasa account.
class TBitCasaItem : public TCloudItem {
 public:
  /// A folder that Bitcasa gives no identifier has its path.
  std::string ID;
  /// The key by which Bitcasa knows the item: a "/" and a segment for each level.
  std::string Path;
  /// The application's to use.
  std::string Description;

  /// Fills the item from `Obj`, or from Bitcasa when that is nullptr. False when it has no drive or Bitcasa refuses.
  /// Throws EConvertError for a time that is none.
  bool FromJSON(const TJSONObject* Obj);
  bool LoadFileInfo() { return FromJSON(nullptr); }

 private:
  friend class TIWQelCustomBitCasa;

  void Read(const TJSONObject& jo);
};

using TBitCasaItems = TDriveItems<TBitCasaItem>;

}  // namespace kalvern::bitcasa
