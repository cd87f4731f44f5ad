#pragma once

#include "kalvern/core/drive/TypedDrive.h"
#include "kalvern/storage/box/Model.h"

namespace kalvern::box {

/// A Box account as a drive (API 2.0).
class TIWQelCustomBoxNetDrive : public TTypedDrive<TBoxNetItem> {
 public:
  explicit TIWQelCustomBoxNetDrive(TComponent* AOwner = nullptr);

  /// The items at the root.
  TBoxNetItems& BoxNetDrive() { return Drive(); }

  bool TestTokens() override;
  /// Also writes the token store, because Box spends the refresh token.
  bool RefreshAccess() override;

  void GetDriveInfo() override;
  /// Replaces `Items` by the tree below a folder, which is named by its path in BoxNetDrive or by its id; the empty
  /// text is the root. Only the first page of each folder is read.
  void GetFolderInfo(const std::string& FolderName, TBoxNetItems* Items);
  /// Gives nullptr when Box makes no folder, with LastError and LastErrorDetail saying why (Failed), as in
  /// `HTTP 409 item_name_in_use: Item with the same name already exists`; a folder made sets LastError to 0.
  TCloudItem* CreateFolder(TCloudItem* ci, const std::string& FolderName) override;
  /// Deletes a folder with all that is in it.
  bool Delete(TCloudItem* ci) override;
  bool Download(TCloudItem* ci, const std::string& TargetFile) override;
  /// A file of that name in the folder gets a new version.
  TCloudItem* Upload(TCloudItem* Folder, const std::string& FileName) override;
  using TTypedDrive::Delete, TTypedDrive::Download, TTypedDrive::Upload;

  /// Opens the item to everybody who has the link and gives the link's download address; empty for nullptr or when
  /// Box refuses.
  static std::string GetShare(TBoxNetItem* Item) { return Item ? Item->GetShare() : ""; }
  static TDateTime BoxNetDate(std::string_view ADate) { return box::BoxNetDate(ADate); }

 protected:
  static const TOAuth2Flow Flow;

  /// The path of a new, empty file, with which an upload claims its name; and the disposal of that file.
  virtual std::string GetPath() = 0;
  virtual void RemovePath(const std::string& Path) = 0;

 private:
  friend class TBoxNetItem;

  std::string FolderID(const std::string& FolderName);
  TAnswer SendContent(const TAddress& Address, TCloudItem* Folder, const std::string& FileName,
                      const std::string& Content);
  TCloudItem* UploadInt(TCloudItem* Folder, const std::string& FileName, const std::string& Placeholder);
  TCloudItem* Update(TCloudItem* Folder, TBoxNetItem* Item, const std::string& FileName, const std::string& FileID);
};

}  // namespace kalvern::box
