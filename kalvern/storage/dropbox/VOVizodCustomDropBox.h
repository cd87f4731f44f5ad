#pragma once

#include "kalvern/core/drive/TypedDrive.h"
#include "kalvern/core/dropbox/DropboxAccount.h"
#include "kalvern/storage/dropbox/Model.h"

namespace kalvern::dropbox {

/// A Dropbox account as a drive (API v1). A path lies below the root that Mode names, with "/" between its segments.
class TIWQelCustomDropBox : public TDropboxAccount<TTypedDrive<TDropBoxItem>> {
 public:
  using TDropboxAccount::TDropboxAccount;

  TDropBoxInfo Info;
  TDropBoxMode Mode = dmRoot;
  TDropBoxLanguage Language = dlDefault;

  /// The most entries that the listing of a folder below the root may have. A value outside 1 to 25000 is ignored.
  int FileLimit() const { return FFileLimit; }
  void SetFileLimit(int Value);
  /// The items at the root.
  TDropBoxItems& DDrive() { return Drive(); }

  /// Reads Info, which stays as it is when Dropbox refuses. Sets LastError, as the reads below do.
  void GetAccountInfo();
  void Logout() override;

  void GetDriveInfo() override;
  /// Appends the tree below a folder to `Items`; the empty text is the root. False when Dropbox does not list it or a
  /// folder below it.
  bool GetFolderInfo(const std::string& FolderName, TDropBoxItems& Items);
  /// The item at a path, with the whole path as its FileName; nullptr when it is unknown or deleted. Every call fills
  /// the same object, which is in no tree. An unknown path sets LastError with Dropbox's 404, a deleted one 0.
  TDropBoxItem* GetFileInfo(const std::string& FileName);
  TDropBoxItem* GetFolderInfo(const std::string& FolderName) { return GetFileInfo(FolderName); }
  /// Appends the hits, each with its whole path as FileName, to those of earlier searches. The list is the component's;
  /// the caller may clear it. A search that Dropbox refuses appends nothing.
  TDropBoxItems& Search(const std::string& FolderName, const std::string& Query);

  TCloudItem* CreateFolder(TCloudItem* ci, const std::string& FolderName) override;
  bool Delete(TCloudItem* ci) override;
  bool Delete(const std::string& FileName) override;
  bool Download(TCloudItem* ci, const std::string& TargetFile) override;
  bool Download(const std::string& FileName, const std::string& TargetFile) override;
  /// The new item, whose Revision is 0, joins the children of a folder that was listed, and otherwise DDrive.
  TCloudItem* Upload(TCloudItem* Folder, const std::string& FileName) override;
  TCloudItem* Upload(const std::string& FolderName, const std::string& FileName) override;
  using TTypedDrive::Upload;

  /// Each call asks Dropbox for a media link, or for a share link; empty when it refuses.
  std::string GetLink(const TDropBoxItem& Item) { return RequestLink("media", Item); }
  std::string GetShare(const TDropBoxItem& Item) { return RequestLink("shares", Item); }
  static TDateTime DropBoxDate(std::string_view ADate) { return dropbox::DropBoxDate(ADate); }

 protected:
  int GetVersionNr() const override { return MakeVersion(1, 4, 2, 0); }

 private:
  static constexpr int DefaultFileLimit = 10000;

  std::string_view Root() const { return Mode == dmSandbox ? "sandbox" : "dropbox"; }
  std::string FileOperation(std::string_view Operation, const std::string& Path);
  bool DownloadPath(const std::string& FileName, const std::string& TargetFile, std::int64_t Size);
  TCloudItem* UploadInto(TCloudItem* Folder, const std::string& FolderName, const std::string& FileName);
  std::string RequestLink(std::string_view Kind, const TDropBoxItem& Item);

  TDropBoxItem FFileInfo;
  TDropBoxItems FSearchResults{this};
  int FFileLimit = DefaultFileLimit;
};

}  // namespace kalvern::dropbox
