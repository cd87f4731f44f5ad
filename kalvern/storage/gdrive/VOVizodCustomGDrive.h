#pragma once

#include "kalvern/core/drive/TypedDrive.h"
#include "kalvern/storage/gdrive/Model.h"

namespace kalvern::gdrive {

/// A Google Drive (API v2). Each call that Google answers sets LastError: 0, or heInvalidAnswer when Google refused or
/// the answer is not Google's, with Google's reason and message in LastErrorDetail, as in "HTTP 403
/// rateLimitExceeded: Rate Limit Exceeded".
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

  /// Reads all pages. What is in the trash, or hangs below a folder that is not listed, is left out. When a page is
  /// not Google's listing, Google's refusal or a gateway's page, or a next page cannot be asked for, since it lies off
  /// Google's hosts or was read before, GDrive stays empty and it throws what LastErrorDetail then holds: "No drive
  /// info returned: " and why, as in "No drive info returned: HTTP 403 rateLimitExceeded: Rate Limit Exceeded" or
  /// "No drive info returned: the next page lies off Google's hosts". Where Google says that the API is not turned on
  /// for the application (accessNotConfigured), it throws "No drive info returned. Verify that the Drive API is
  /// turned on in the Google services panel".
  void GetDriveInfo() override { GetFileList({}); }
  /// Replaces GDrive by a flat list of the files and folders whose title equals or contains `FileName`. True when there
  /// was a match. Throws as GetDriveInfo does.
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
  /// Creates a file and then sends its content. Throws "Upload Error: " and the answer when Google creates none, and
  /// sets LastError as for any other call.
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
  /// Throw for a listing that is not whole, after LastError tells why.
  [[noreturn]] void ThrowUnlisted(const TAnswer& Page);
  [[noreturn]] void ThrowUnlisted(std::string_view Why);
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
