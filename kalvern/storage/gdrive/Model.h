#pragma once

#include "kalvern/core/drive/CloudItems.h"
#include "kalvern/core/google/GoogleAccount.h"

namespace kalvern::gdrive {

inline constexpr std::string_view FolderMimeType = "application/vnd.google-apps.folder";

enum class TGoogleGender { ggMale, ggFemale };
using enum TGoogleGender;

struct TGoogleProfile : TGoogleUser {
  /// ggFemale for every user whom Google does not call male.
  TGoogleGender Gender = ggMale;

  void FromJSON(const TJSONObject& jo);
};

/// A file or a folder of a Google Drive. A folder without children has no Folder collection.
class TGDriveItem : public TCloudItem {
 public:
  std::string ID;
  /// The first parent, and whether that is the drive's root.
  std::string ParentID;
  bool ParentRoot = false;
  bool Shared = false;
  std::string MimeType, ETag;
  /// The owners' names, joined by commas.
  std::string Owners;
  /// The content's address, which a Google document lacks; the web view; and the download for a browser.
  std::string DownloadURL, AlternateLink, WebContentLink;

  /// No answer fills these.
  std::string Description, Link, LastUser;
  bool CommentsEnabled = false;

  void FromJSON(const TJSONObject& Obj);
  /// Copies neither PublicShare nor the children.
  void Assign(const TCloudItem& Source) override;

  /// The item that follows in a depth-first walk of the tree; nullptr behind the last.
  TGDriveItem* GetNext() const;
  /// The item with which that walk goes on when it leaves the folder that holds `AItem`, or nullptr.
  static TGDriveItem* GetPrev(const TCloudItem& AItem);

  /// The value that SetPublicShare last got Google to accept; listings do not tell it.
  bool PublicShare() const { return FPublicShare; }
  /// Lets anyone read the item, or takes that back, with a request on every call. False when Google refuses or the item
  /// is in no drive.
  bool SetPublicShare(bool Value);

 private:
  friend class TIWQelCustomGDrive;

  /// All that FromJSON reads but the item's type, ETag and Shared.
  void ReadFile(const TJSONObject& jo);

  bool FPublicShare = false;
};

using TGDriveItems = TDriveItems<TGDriveItem>;

}  // namespace kalvern::gdrive
