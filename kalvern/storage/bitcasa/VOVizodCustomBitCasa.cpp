#include "kalvern/storage/bitcasa/VOVizodCustomBitCasa.h"

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::bitcasa {
namespace {

constexpr TEndpoint APIBase{Hosts.Bitcasa.Api, "/v1/"};

std::string_view KindOf(const TBitCasaItem& item) { return item.ItemType == ciFolder ? "folders" : "files"; }

TWireValue PathOf(const TBitCasaItem* folder) { return Path(folder ? folder->Path : ""); }

TJSONArray EntriesOf(const TAnswer& answer) { return answer.Result()["result"]["items"]; }

}  // namespace

TIWQelCustomBitCasa::TIWQelCustomBitCasa(TComponent* AOwner) : TTypedDrive(AOwner) {
  SetService("Bitcasa", Hosts.Bitcasa.DeveloperPage);
  SetLoopbackCallback(8888, "/");
}

TAddress TIWQelCustomBitCasa::WithToken(TAddress Address) const {
  return Address.Add("?access_token={}", FToken_Access);
}

bool TIWQelCustomBitCasa::TestTokens() {
  return !SendGetInFileBlocks(WithToken(APIBase("user/profile"))).Result()["result"]["id"].Text().empty();
}

void TIWQelCustomBitCasa::GetDriveInfo() {
  Drive().Clear();
  GetFolderInfo("", Drive());
}

void TIWQelCustomBitCasa::GetFolderInfo(const std::string& FolderName, TBitCasaItems& Items) {
  const auto entries = [&](const std::string& path) -> TFolderAnswer {
    const auto answer = SendGet(WithToken(APIBase("folders/{}", Path(RemoveLeadingSlash(path)))));
    return {answer.Status, EntriesOf(answer)};
  };
  ListTree(FolderName, Items, entries, [](TBitCasaItem& item, const TJSONObject& entry) {
    item.Read(entry);
    return item.Path;
  });
}

TCloudItem* TIWQelCustomBitCasa::CreateFolder(TCloudItem* ci, const std::string& FolderName) {
  if (ci && !AsFolder(ci)) return nullptr;
  const auto address = WithToken(APIBase("folders/{}", PathOf(AsFolder(ci))));
  return AddItems(ci, SendPost(address, {Bearer()}, TForm("folder_name={}", FolderName)), true);
}

bool TIWQelCustomBitCasa::Delete(TCloudItem* ci) {
  const auto* item = AsItem(ci);
  if (!item) return false;
  const auto answer = SendDelete(WithToken(APIBase("{}", KindOf(*item))), {{"Method", "DELETE"}, FormContent()},
                                 TForm("path={}", item->Path));
  return (answer.Status == 200 || answer.Status == 204) && answer.Accepted();
}

bool TIWQelCustomBitCasa::Download(TCloudItem* ci, const std::string& TargetFile) {
  const auto* item = AsItem(ci);
  if (!item) return false;
  return DownloadFile(WithToken(APIBase("files/{}", item->FileName)).Add("&path={}", item->Path), {}, TargetFile,
                      item->Size);
}

TCloudItem* TIWQelCustomBitCasa::Upload(TCloudItem* Folder, const std::string& FileName) {
  const auto answer = SendFile(WithToken(APIBase("files/{}", PathOf(AsFolder(Folder)))), {}, FileName, hcPostMultiPart,
                               TMultipart().File("file", FileName, ""));
  return AddItems(Folder, answer.CleanedUp(), false);
}

/// Puts the items of an answer into the tree and gives the last.
TCloudItem* TIWQelCustomBitCasa::AddItems(TCloudItem* Folder, const TAnswer& Answer, bool AreFolders) {
  const auto entries = EntriesOf(Answer);
  if (entries.Elements().empty()) return nullptr;
  TCloudItem* last = nullptr;
  AppendList(ItemsOf(Folder), entries, [&](TBitCasaItem& item, const TJSONObject& entry) {
    item.Read(entry);
    if (AreFolders) TBitCasaItems::Of(item);
    last = &item;
  });
  return last;
}

bool TBitCasaItem::FromJSON(const TJSONObject* Obj) {
  auto* drive = FindOwner<TIWQelCustomBitCasa>();
  if (!drive) return false;
  const auto object =
      Obj ? *Obj : drive->SendGet(APIBase("{}/{}", KindOf(*this), kalvern::Path(ID)), {drive->Bearer()}).Result();
  Read(object);
  return object.IsObject();
}

}  // namespace kalvern::bitcasa
