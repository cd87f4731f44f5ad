#include "kalvern/storage/dropbox/VOVizodCustomDropBox.h"

#include "kalvern/core/wire/MemberReader.h"
#include "kalvern/platform/system/PrivateFiles.h"

namespace kalvern::dropbox {
namespace {

constexpr TEndpoint ContentBase{Hosts.Dropbox.Content, "/1/"};
constexpr TEndpoint WebBase{Hosts.Dropbox.Web};

std::string Rooted(std::string_view path) { return '/' + TTextHelpers::RemoveLeadingSlash(path); }

/// Absent also for a path that was deleted, which Dropbox still describes.
TJSONValue Metadata(const TAnswer& answer) {
  auto object = answer.Result();
  return object["is_deleted"] ? TJSONValue() : std::move(object);
}

}  // namespace

void TIWQelCustomDropBox::SetFileLimit(int Value) {
  if (Value >= 1 && Value <= 25000) FFileLimit = Value;
}

void TIWQelCustomDropBox::GetAccountInfo() {
  if (const auto account = ReportedResult(Account())) Info.FromJSON(account);
}

void TIWQelCustomDropBox::Logout() { SendGet(WebBase("/logout")); }

void TIWQelCustomDropBox::GetDriveInfo() {
  Drive().Clear();
  GetFolderInfo("", Drive());
}

bool TIWQelCustomDropBox::GetFolderInfo(const std::string& FolderName, TDropBoxItems& Items) {
  const auto entries = [&](const std::string& path) -> TFolderAnswer {
    const bool limited = FFileLimit != DefaultFileLimit && !path.empty();
    auto address = DropboxAPI("metadata/{}/{}", Root(), EncodedPath(path));
    const auto answer = SendGet(address.AddIf(limited, "?file_limit={}", FFileLimit), {Bearer()});
    return {answer.Status, Metadata(answer)["contents"]};
  };
  return ListTree(FolderName, Items, entries, [](TDropBoxItem& item, const TJSONObject& entry) {
    item.FromEntry(entry);
    return RemoveLeadingSlash(entry["path"].Text());
  });
}

TDropBoxItem* TIWQelCustomDropBox::GetFileInfo(const std::string& FileName) {
  const auto answer = SendGet(
      DropboxAPI("metadata/{}/{}?root={}", Root(), EncodedPath(ReplaceAll(FileName, "\\", "/")), Root()), {Bearer()});
  const auto object = Metadata(answer);
  if (!ReportedResult(answer) || !object) return nullptr;
  // What the answer does not replace would be that of the path before.
  FFileInfo.CreationDate = FFileInfo.ModifiedDate = {};
  FFileInfo.Folder.reset();
  FFileInfo.FromJSON(object);
  return &FFileInfo;
}

TDropBoxItems& TIWQelCustomDropBox::Search(const std::string& FolderName, const std::string& Query) {
  const auto answer = SendGet(
      DropboxAPI("search/{}/{}?root={}&query={}", Root(), Path(FolderName), Root(), Encoded(Query)), {Bearer()});
  if (Reported(answer, answer.Ok() && answer.Json().IsArray())) AppendList(FSearchResults, answer.Json());
  return FSearchResults;
}

/// Gives the path that Dropbox acted on; empty when it refused.
std::string TIWQelCustomDropBox::FileOperation(std::string_view Operation, const std::string& Path) {
  const auto address = DropboxAPI("fileops/{}?root={}&path={}", Operation, Root(), Encoded(Path));
  return SendGet(address, {Bearer()}).Result()["path"].Text();
}

TCloudItem* TIWQelCustomDropBox::CreateFolder(TCloudItem* ci, const std::string& FolderName) {
  const auto* parent = AsFolder(ci);
  if (ci && !parent) return nullptr;
  const auto path = '/' + JoinPath(parent ? parent->FullPath() : "", FolderName);
  if (FileOperation("create_folder", path) != path) return nullptr;
  auto& item = ItemsOf(ci).Add();
  item.FileName = FolderName;
  item.ItemType = ciFolder;
  TDropBoxItems::Of(item);
  return &item;
}

bool TIWQelCustomDropBox::Delete(TCloudItem* ci) { return AsItem(ci) && Delete(AsItem(ci)->FullPath()); }

bool TIWQelCustomDropBox::Delete(const std::string& FileName) {
  const auto deleted = FileOperation("delete", Rooted(FileName));
  return !deleted.empty() && Contains(deleted, FileName);
}

bool TIWQelCustomDropBox::Download(TCloudItem* ci, const std::string& TargetFile) {
  const auto* item = AsItem(ci);
  return item && DownloadPath(item->FullPath(), TargetFile, item->Size);
}

bool TIWQelCustomDropBox::Download(const std::string& FileName, const std::string& TargetFile) {
  return DownloadPath(FileName, TargetFile, 0);
}

bool TIWQelCustomDropBox::DownloadPath(const std::string& FileName, const std::string& TargetFile, std::int64_t Size) {
  return DownloadFile(ContentBase("files?root={}&path={}", Root(), Encoded(Rooted(FileName))), {Bearer()}, TargetFile,
                      Size);
}

TCloudItem* TIWQelCustomDropBox::Upload(TCloudItem* Folder, const std::string& FileName) {
  const auto* folder = AsItem(Folder);
  if (Folder && !folder) return nullptr;
  return UploadInto(Folder, folder ? folder->FullPath() : "", FileName);
}

TCloudItem* TIWQelCustomDropBox::Upload(const std::string& FolderName, const std::string& FileName) {
  return UploadInto(nullptr, FolderName, FileName);
}

TCloudItem* TIWQelCustomDropBox::UploadInto(TCloudItem* Folder, const std::string& FolderName,
                                            const std::string& FileName) {
  const auto address =
      ContentBase("files_put?root={}&path={}", Root(), Encoded(JoinPath(FolderName, ExtractFileName(FileName))));
  const auto file = SendFile(address, {Bearer()}, FileName, hcPut).Result();
  if (file["path"].Text().empty()) return nullptr;
  auto& item = ItemsOf(Folder && Folder->Folder ? Folder : nullptr).Add();
  item.FromEntry(file);
  item.Revision = 0;
  return &item;
}

std::string TIWQelCustomDropBox::RequestLink(std::string_view Kind, const TDropBoxItem& Item) {
  const auto address = DropboxAPI("{}/{}/{}?root={}", Kind, Root(), EncodedPath(Item.FullPath()), Root());
  return SendGet(address, {Bearer()}).Result()["url"].Text();
}

std::string TDropBoxItem::Link() const {
  if (auto* drive = FindOwner<TIWQelCustomDropBox>(); drive && FLink.empty()) FLink = drive->GetLink(*this);
  return FLink;
}

std::string TDropBoxItem::Share() const {
  if (auto* drive = FindOwner<TIWQelCustomDropBox>(); drive && FShare.empty()) FShare = drive->GetShare(*this);
  return FShare;
}

}  // namespace kalvern::dropbox
