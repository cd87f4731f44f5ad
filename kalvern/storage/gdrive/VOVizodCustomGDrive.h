#pragma once

#include "kalvern/core/drive/TypedDrive.h"
#include "kalvern/storage/gdrive/Model.h"

namespace kalvern::gdrive {

/// A Google Drive (API v2).
class TIWQelCustomGDrive : public TGoogleAccount<TTypedDrive<TGDriveItem>> {
 public:
  explicit TIWQelCustomGDrive(TComponent* AOwner = nullptr);

  TGoogleProfile Profile;

  /// The items at the root, or the matches of the latest search.
  TGDriveItems& GDrive() { return Drive(); }

  bool TestTokens() override;
  void Logout() override;
  using TGoogleAccount::AccessTokenLifeTime;
  /// Reads Profile, which stays as it is when Google refuses.
  void GetUserInfo() { ReadUserInfo(Profile); }

  /// Reads all pages. What is in the trash, or hangs below a folder that is not listed, is left out. Throws "No drive
  /// info returned..." when a page is not Google's listing, Google's refusal or a gateway's page, and GDrive stays
  /// empty.
  void GetDriveInfo() override { GetFileList({}); }
  /// Replaces GDrive by a flat list of the files and folders whose title equals or contains `FileName`. True when there
  /// was a match and all pages were read. Throws as GetDriveInfo does.
  bool SearchFile(const std::string& FileName, bool ExactMatch = false);
  bool SearchFolder(const std::string& FileName, bool ExactMatch = false) { return SearchFile(FileName, ExactMatch); }
  /// An item that belongs to no drive; nullptr for one in the trash and when Google refuses.
  std::unique_ptr<TGDriveItem> GetFileInfo(const std::string& FileID);

  /// The title is what follows the last "/" of `FolderName`. Here and in the uploads, a folder of another kind of drive
  /// throws EInvalidCast.
  TGDriveItem* CreateFolder(TCloudItem* ci, const std::string& FolderName) override;
  /// Moves the item to the trash.
  bool Delete(TCloudItem* ci) override;
  /// Throws "Cannot open URL" for an item without a DownloadURL, and gives false for one off Google's hosts.
  bool Download(TCloudItem* ci, const std::string& TargetFile) override;
  /// Creates a file and then sends its content. Throws "Upload Error: " and the answer when Google creates none.
  TGDriveItem* Upload(TCloudItem* Folder, const std::string& FileName) override { return Upload(Folder, FileName, ""); }
  TGDriveItem* Upload(TCloudItem* Folder, const std::string& FileName, const std::string& Description) override;
  /// The same with conversion to a Google document, which is named as the file without its extension.
  TGDriveItem* SimpleUpload(TCloudItem* Folder, const std::string& FileName);
  /// Replaces the content of `ci` and gives it, read anew; nullptr when the file cannot be read or Google refuses.
  TGDriveItem* Update(TCloudItem* ci, const std::string& FileName);
  using TTypedDrive::Delete, TTypedDrive::Download, TTypedDrive::Upload;

 protected:
  int GetVersionNr() const override { return MakeVersion(1, 1, 3, 2); }
  /// Moves a flat listing into GDrive, in linear time: as a tree by ParentID, or all to the root. In a folder below the
  /// top level, the items that were listed after it stand before those that were listed before it.
  void RestructureInfo(std::vector<std::unique_ptr<TGDriveItem>> Items, bool AllAtRoot);

 private:
  friend class TGDriveItem;

  /// `Query` is empty or ends in "&".
  bool GetFileList(const TForm& Query);
  TGDriveItem& AddItem(TCloudItem* Folder);
  /// `Metadata` is an object that still lacks its parent and its closing brace.
  /// `Convert` asks for the file as a Google document.
  TAnswer CreateFile(TCloudItem* Folder, TJSONText Metadata, bool Convert = false);
  TGDriveItem* UploadAs(TCloudItem* Folder, const std::string& FileName, const TJSONText& Metadata,
                        bool Convert = false);
  TGDriveItem* UpdateFile(TCloudItem* Folder, TGDriveItem* Item, const std::string& FileID,
                          const std::string& FileName);
  TAnswer SetPermission(const std::string& FileID);
  TAnswer RemovePermission(const std::string& FileID);
};

}  // namespace kalvern::gdrive
