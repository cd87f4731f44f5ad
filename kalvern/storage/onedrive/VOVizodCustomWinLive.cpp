#include "kalvern/storage/onedrive/VOVizodCustomWinLive.h"

#include "kalvern/platform/system/PrivateFiles.h"

namespace kalvern::onedrive {
namespace {

constexpr TEndpoint APIBase{Hosts.Live.OneDrive, "/v1.0/drive/items/"};
constexpr const char* RootID = "root";

/// A listing also holds such things as notebooks.
bool IsFileOrFolder(const TJSONObject& entry) { return entry["file"] || entry["folder"]; }

}  // namespace

TIWQelCustomSkyDrive::TIWQelCustomSkyDrive(TComponent* AOwner) : TLiveAccount(AOwner) {
  Scopes = {"wl.signin", "wl.basic", "wl.offline_access", "wl.skydrive", "wl.skydrive_update", "wl.offline_access"};
}

bool TIWQelCustomSkyDrive::TestTokens() { return IsNamedObject(APIBase("{}?", RootID)); }

void TIWQelCustomSkyDrive::GetDriveInfo() {
  Drive().Clear();
  FFolderID = RootID;
  GetSkyDriveFolder(FFolderID, Drive());
}

void TIWQelCustomSkyDrive::GetSkyDriveFolder(const std::string& folderid, TSkyDriveItems& Items) {
  const auto entries = [&](const std::string& id) -> TFolderAnswer {
    const auto answer = SendGetInFileBlocks(SignURL(APIBase("{}/children?", id)));
    return {answer.Status, answer.Result()["value"]};
  };
  const auto fill = [](TSkyDriveItem& item, const TJSONObject& entry) {
    item.FromJSON(entry);
    return item.ID;
  };
  ListTree(folderid, Items, entries, fill, IsFileOrFolder);
}

std::string TIWQelCustomSkyDrive::ParentID(TCloudItem* Folder) {
  const auto* parent = AsFolder(Folder);
  return parent ? parent->ID : RootID;
}

TSkyDriveItem* TIWQelCustomSkyDrive::CreateFolder(TCloudItem* ci, const std::string& FolderName) {
  if (ci && !AsFolder(ci)) return nullptr;
  const TJSONText body("{\r\n\"name\": \"{}\"\r\n, \"folder\": { }\r\n}", FolderName);
  const auto folder = SendPost(APIBase("{}/children", ParentID(ci)), {Bearer(), JSONContent()}, body).Result();
  if (folder["id"].Text().empty()) return nullptr;
  auto& item = ItemsOf(ci).Add();
  item.ItemType = ciFolder;
  TSkyDriveItems::Of(item);
  item.ReadIdentity(folder);
  return &item;
}

bool TIWQelCustomSkyDrive::Delete(TCloudItem* ci) {
  const auto* item = AsItem(ci);
  return item && SendDelete(SignURL(APIBase("{}?", item->ID))).Status == 204;
}

bool TIWQelCustomSkyDrive::Download(TCloudItem* ci, const std::string& TargetFile) {
  const auto* item = AsItem(ci);
  return item && DownloadFile(SignURL(APIBase("{}/content?", item->ID)), {}, TargetFile, item->Size);
}

TSkyDriveItem* TIWQelCustomSkyDrive::Upload(TCloudItem* Folder, const std::string& FileName) {
  const auto name = ExtractFileName(FileName);
  const auto address = SignURL(APIBase("{}/children/{}/content?", ParentID(Folder), Encoded(name)));
  const auto answer = SendFile(address, {}, FileName, hcPutNoHeader).CleanedUp();
  if (const auto body = answer.Json(); body["error"]) {
    throw Exception("Error uploading file: " + Masked(body["error"]["message"].Text()));
  }
  const auto id = answer.Result()["id"].Text();
  if (id.empty()) return nullptr;
  const auto file = SendGet(SignURL(APIBase("{}?", id))).Result();
  if (!file) return nullptr;

  auto& items = ItemsOf(Folder);
  auto* item = AsItem(items.FindBy(&TCloudItem::FileName, name));
  if (!item) item = &items.Add();
  if (item->ID != id) item->FShare.clear();  // it leads to a file that had the name before
  item->ReadIdentity(file);
  item->ReadDetails(file);
  item->FileName = name;
  item->ID = id;
  item->ItemType = ciFile;
  return item;
}

std::string TIWQelCustomSkyDrive::GetShare(TCloudItem* ci) {
  const auto* item = AsItem(ci);
  if (!item) return {};
  const TJSONText body("{\r\n \"type\": \"view\"\r\n}");
  const auto permission = SendPost(APIBase("{}/action.createLink", item->ID), {Bearer(), JSONContent()}, body).Result();
  return permission["link"]["webUrl"].Text();
}

std::string TSkyDriveItem::GetShare() {
  if (auto* drive = FindOwner<TIWQelCustomSkyDrive>(); drive && FShare.empty()) FShare = drive->GetShare(this);
  return FShare;
}

}  // namespace kalvern::onedrive
