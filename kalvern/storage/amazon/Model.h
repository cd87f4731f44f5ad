#pragma once

#include "kalvern/core/drive/CloudItems.h"
#include "kalvern/platform/formats/Json.h"

namespace kalvern::amazon {

/// A node of an Amazon Cloud Drive: a file or a folder.
class TAmazonCloudDriveItem : public TCloudItem {
 public:
  std::string ID;
  /// The listing that the item came from, as in "/<the parent's id>/children"; empty for a new item.
  std::string Path;
  /// No answer fills it.
  std::string Description;

  /// Throws EConvertError for a size that is no number.
  void FromJSON(const TJSONObject& jo);
};

using TAmazonCloudDriveItemCollection = TDriveItems<TAmazonCloudDriveItem>;

}  // namespace kalvern::amazon
