#pragma once

#include "kalvern/core/drive/TypedDrive.h"
#include "kalvern/storage/bitcasa/Model.h"

namespace kalvern::bitcasa {

/// A Bitcasa account as a drive (API v1).
class TIWQelCustomBitCasa : public TTypedDrive<TBitCasaItem> {
 public:
  explicit TIWQelCustomBitCasa(TComponent* AOwner = nullptr);

  /// The items at the root.
  TBitCasaItems& BitCasaDrive() { return Drive(); }

  bool TestTokens() override;

  void GetDriveInfo() override;
  /// Appends the tree below a folder, which is named by its Path, to `Items`; the empty text is the root.
  void GetFolderInfo(const std::string& FolderName, TBitCasaItems& Items);
  TCloudItem* CreateFolder(TCloudItem* ci, const std::string& FolderName) override;
  bool Delete(TCloudItem* ci) override;
  bool Download(TCloudItem* ci, const std::string& TargetFile) override;
  /// A file as `Folder` means the root.
  TCloudItem* Upload(TCloudItem* Folder, const std::string& FileName) override;
  using TTypedDrive::Delete, TTypedDrive::Download, TTypedDrive::Upload;

 protected:
  int GetVersionNr() const override { return MakeVersion(1, 1, 1, 0); }

 private:
  friend class TBitCasaItem;

  TAddress WithToken(TAddress Address) const;
  TCloudItem* AddItems(TCloudItem* Folder, const TAnswer& Answer, bool AreFolders);
};

}  // namespace kalvern::bitcasa
