#pragma once

#include "kalvern/core/drive/TypedDrive.h"
#include "kalvern/core/live/LiveAccount.h"
#include "kalvern/storage/onedrive/Model.h"

namespace kalvern::onedrive {

/// A OneDrive (API v1.0).
class TIWQelCustomSkyDrive : public TLiveAccount<TTypedDrive<TSkyDriveItem>> {
 public:
  explicit TIWQelCustomSkyDrive(TComponent* AOwner = nullptr);

  /// The items at the root.
  TSkyDriveItems& SkyDrive() { return Drive(); }
  /// The folder that SkyDrive shows: "root" once GetDriveInfo has run.
  const std::string& FolderID() const { return FFolderID; }

  bool TestTokens() override;

  void GetDriveInfo() override;
  /// Appends the tree below the folder with that id to `Items`. Only the first page of each folder is read.
  void GetSkyDriveFolder(const std::string& folderid, TSkyDriveItems& Items);
  TSkyDriveItem* CreateFolder(TCloudItem* ci, const std::string& FolderName) override;
  bool Delete(TCloudItem* ci) override;
  bool Download(TCloudItem* ci, const std::string& TargetFile) override;
  /// An item of exactly that name in the folder is reused, and a file as `Folder` means the root. Throws "Error
  /// uploading file: " and OneDrive's message when it reports an error.
  TSkyDriveItem* Upload(TCloudItem* Folder, const std::string& FileName) override;
  using TTypedDrive::Delete, TTypedDrive::Download, TTypedDrive::Upload;

  /// Asks, on every call, for a link with which anyone can view the item; empty when OneDrive refuses.
  std::string GetShare(TCloudItem* ci);

 protected:
  int GetVersionNr() const override { return MakeVersion(1, 3, 0, 0); }

 private:
  static std::string ParentID(TCloudItem* Folder);

  std::string FFolderID;
};

}  // namespace kalvern::onedrive
