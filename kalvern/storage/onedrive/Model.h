#pragma once

#include "kalvern/core/drive/CloudItems.h"
#include "kalvern/platform/formats/Json.h"

namespace kalvern::onedrive {

enum class TSkyDriveItemAccess { iaPublic, iaPrivate };
using enum TSkyDriveItemAccess;

struct TSkyDriveUser {
  std::string Name, ID;

  void FromJSON(const TJSONObject& jo);
};

/// A file or a folder of a OneDrive.
class TSkyDriveItem : public TCloudItem {
 public:
  std::string ID, Description;
  /// The item's web page.
  std::string Link;
  /// Who created the item.
  TSkyDriveUser User;
  bool Shared = false;

  /// No answer fills these.
  TSkyDriveItemAccess Access = iaPublic;
  bool CommentsEnabled = false;

  void FromJSON(const TJSONObject& jo);
  /// Copies the remembered view link too, but not the children.
  void Assign(const TCloudItem& Source) override;

  /// A link with which anyone can view the item. The first call creates it, and later ones remember it. Empty when
  /// OneDrive refuses or the item is in no drive.
  std::string GetShare();
  std::string Share() { return GetShare(); }

 private:
  friend class TIWQelCustomSkyDrive;

  /// The name, the id and the dates, which is all that is read of a new folder.
  void ReadIdentity(const TJSONObject& jo);
  /// The size, the description, the link and the creator.
  void ReadDetails(const TJSONObject& jo);

  std::string FShare;
};

using TSkyDriveItems = TDriveItems<TSkyDriveItem>;

}  // namespace kalvern::onedrive
