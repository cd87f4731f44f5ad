#include "kalvern/storage/dropbox/Model.h"

#include "kalvern/core/helpers/TextHelpers.h"
#include "kalvern/core/wire/MemberReader.h"
#include "kalvern/platform/system/PrivateFiles.h"

namespace kalvern::dropbox {

std::string TDropBoxItem::FullPath() const { return TTextHelpers::RemoveLeadingSlash(FolderPath() + FileName); }

std::string TDropBoxItem::FolderPath() const {
  std::string path;
  const auto* top = this;
  while (const auto* parent = dynamic_cast<const TDropBoxItem*>(top->ParentFolder())) {
    path.insert(0, TTextHelpers::AddSlash(parent->FileName));
    top = parent;
  }
  return top->FFolderPath + path;
}

void TDropBoxItem::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("path", FileName)
      .Read("bytes", Size)
      .Read("revision", Revision)
      .Read("client_mtime", CreationDate, DropBoxDate)
      .Read("modified", ModifiedDate, DropBoxDate);
  ItemType = jo["is_dir"].IsTrue() ? ciFolder : ciFile;
  FFolderPath.clear();
}

void TDropBoxItem::FromEntry(const TJSONObject& jo) {
  FromJSON(jo);
  FFolderPath = ExtractFilePath(FileName);
  FileName = ExtractFileName(FileName);
}

void TDropBoxItem::Assign(const TCloudItem& Source) {
  TCloudItem::Assign(Source);
  const auto* item = dynamic_cast<const TDropBoxItem*>(&Source);
  if (!item) return;
  Revision = item->Revision;
  FFolderPath = item->FolderPath();
  // Asking for a link publishes the file: a copy takes only the links that were asked for.
  FLink = item->FLink;
  FShare = item->FShare;
}

void TDropBoxInfo::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Keeping()
      .Read("display_name", UserName)
      .Read("country", Country)
      .Read("uid", UID)
      .Read({"quota_info", "quota"}, Quota)
      .Read({"quota_info", "shared"}, QuotaShared)
      .Read({"quota_info", "normal"}, QuotaNormal);
}

TDateTime DropBoxDate(std::string_view ADate) {
  const auto words = Pieces(Trim(Contains(ADate, ",") ? ADate.substr(ADate.find(',') + 1) : ADate), ' ');
  const auto time = Pieces(words.size() < 4 ? "" : words[3], ':');
  if (time.size() < 3) return {};
  const auto number = StrTo<int>;
  try {
    return {number(words[2]), TDateHelpers::MonthOfName(words[1]), number(words[0]), number(time[0]), number(time[1]),
            number(time[2])};
  } catch (const EConvertError&) {
    return {};
  }
}

}  // namespace kalvern::dropbox
