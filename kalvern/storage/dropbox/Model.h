#pragma once

#include "kalvern/core/drive/CloudItems.h"
#include "kalvern/platform/formats/Json.h"

namespace kalvern::dropbox {

/// What paths are relative to: the whole account, or the application's own folder.
enum class TDropBoxMode { dmRoot, dmSandbox };
// clang-format off
/// The language of the consent page.
enum class TDropBoxLanguage {
  dlDefault, dlEnglish, dlGerman, dlFrench, dlIndonesian, dlChinese, dlItalian, dlJapanese, dlPolish, dlRussian,
  dlPortuguese, dlSpanish, dlKorean
};
// clang-format on
using enum TDropBoxMode;
using enum TDropBoxLanguage;

/// A file or a folder of a Dropbox account.
class TDropBoxItem : public TCloudItem {
 public:
  int Revision = 0;

  /// The path below the root, without a leading "/".
  std::string FullPath() const;
  /// Reads a metadata object, with its whole path as FileName.
  void FromJSON(const TJSONObject& jo);
  /// The same with the path's last segment as FileName.
  void FromEntry(const TJSONObject& jo);
  /// Of a Dropbox item also copies Revision and the links that `Source` has been given; it sends no request.
  void Assign(const TCloudItem& Source) override;

  /// The media link and the share link. The item's drive is asked until it has given one; empty when Dropbox refuses or
  /// the item has no drive.
  std::string Link() const;
  std::string Share() const;

 private:
  /// What precedes FileName in the path.
  std::string FolderPath() const;

  /// The same, for an item at the top of a collection that is not the root's.
  std::string FFolderPath;
  mutable std::string FLink, FShare;
};

using TDropBoxItems = TDriveItems<TDropBoxItem>;

/// The account's owner, and its space in bytes.
struct TDropBoxInfo {
  std::string UserName, Country, UID;
  double Quota = 0, QuotaShared = 0, QuotaNormal = 0;

  /// A member that is missing leaves its value as it is.
  void FromJSON(const TJSONObject& jo);
};

/// Reads "Sat, 21 Aug 2010 22:31:20 +0000" and ignores the zone; 0 for a text that is no date.
TDateTime DropBoxDate(std::string_view ADate);

}  // namespace kalvern::dropbox
