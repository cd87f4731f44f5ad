#pragma once

#include "kalvern/core/drive/TypedDrive.h"
#include "kalvern/storage/amazon/Model.h"

namespace kalvern::amazon {

/// An Amazon Cloud Drive (API v1). Each account has addresses of its own, which the first operation asks for.
class TIWQelCustomAmazonCloudDrive : public TTypedDrive<TAmazonCloudDriveItem> {
 public:
  using TTypedDrive::TTypedDrive;

  bool TestTokens() override;
  /// New tokens are reported as those of a login are. A refusal empties the tokens and raises OnAccessDenied. The
  /// result is that of TestTokens.
  bool RefreshAccess() override;

  /// Only the first page of each folder is read.
  void GetDriveInfo() override;
  /// Throws "Unable to create folder" when Amazon refuses. A file as `ci` gives nullptr.
  TAmazonCloudDriveItem* CreateFolder(TCloudItem* ci, const std::string& FolderName) override;
  /// Moves the item to the trash.
  bool Delete(TCloudItem* ci) override;
  bool Download(TCloudItem* ci, const std::string& TargetFile) override;
  /// Throws "Unable to upload the file" when Amazon refuses. A file as `Folder` gives nullptr.
  TAmazonCloudDriveItem* Upload(TCloudItem* Folder, const std::string& FileName) override;
  using TTypedDrive::Delete, TTypedDrive::Download, TTypedDrive::Upload;

 protected:
  static const TOAuth2Flow Flow;

  /// The account's addresses; empty until they are known.
  std::string FMetadataUrl, FContentUrl;

  int GetVersionNr() const override { return MakeVersion(1, 0, 0, 2); }

 private:
  /// Gives the status of Amazon's answer.
  int GetEndPoint();
  /// Whether the addresses are known, after asking for them if need be; `Status` then gets the status of that answer.
  bool KnowsEndPoint(int* Status = nullptr);
  TFolderAnswer ListNodes(const TAddress& ListingPath);
  /// These give the new node's id, or the empty text.
  std::string CreateAFolder(const std::string& ParentID, const std::string& FolderName);
  std::string UploadAFile(const std::string& ParentID, const std::string& FileName, TStream& Content);
  TAmazonCloudDriveItem& AddItem(TCloudItem* Folder, const std::string& ID, const std::string& FileName);
};

}  // namespace kalvern::amazon
