#pragma once

#include "kalvern/core/drive/CloudItems.h"
#include "kalvern/platform/formats/Json.h"

namespace kalvern::box {

/// A file or a folder of a Box account.
class TBoxNetItem : public TCloudItem {
 public:
  std::string ID, Description, SHA1;
  /// Sent along when a file is deleted, so that Box refuses to delete a newer version.
  std::string ETag;
  /// The web page of the item's shared link.
  std::string ShareView;

  void FromJSON(const TJSONObject& jo);

  // These ask Box through the item's drive.

  /// Fills the item from `Obj`, or from Box when that is nullptr. False when it has no drive or Box refuses.
  bool LoadFileInfo(const TJSONObject* Obj = nullptr);
  /// Opens the item to everybody who has the link, on every call, and gives the link's download address; empty when Box
  /// refuses.
  std::string GetShare();
  std::string Share() { return GetShare(); }
};

using TBoxNetItems = TDriveItems<TBoxNetItem>;

/// Reads "2013-05-06T10:20:30-07:00" as UTC. A text without "T" or without a whole date gives 0, and one without a
/// whole time the day at 0:00; an offset without a colon, such as "Z" or "-0700", counts as UTC. Throws EConvertError
/// for a part that is no number.
TDateTime BoxNetDate(std::string_view ADate);

}  // namespace kalvern::box
