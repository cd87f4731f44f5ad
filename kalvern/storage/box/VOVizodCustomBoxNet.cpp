#include "kalvern/storage/box/VOVizodCustomBoxNet.h"

#include "kalvern/core/transport/ErrorMarker.h"
#include "kalvern/platform/classes/Finally.h"
#include "kalvern/platform/system/PrivateFiles.h"

namespace kalvern::box {
namespace {

constexpr TEndpoint APIBase{Hosts.Box.Api, "/2.0/"};
constexpr TEndpoint UploadBase{Hosts.Box.Upload, "/api/2.0/files/"};
constexpr const char* RootID = "0";

TAddress AddressOf(const TBoxNetItem& item) {
  return APIBase("{}/{}", item.ItemType == ciFolder ? "folders" : "files", item.ID);
}

/// Box marks its error objects by their type.
constexpr TErrorMarker Errors{[](const TJSONObject& object) { return object["type"].Text() == "error"; }};

TBoxNetItem* LastWith(TBoxNetItems& items, auto member, std::string_view value) {
  TBoxNetItem* last = nullptr;
  for (auto& item : items) last = item.*member == value ? &item : last;
  return last;
}

}  // namespace

const TOAuth2Flow TIWQelCustomBoxNetDrive::Flow{
    .Callback = "{app}/",
    .Consent = {&Hosts.Box.Api,
                "/oauth2/authorize?redirect_uri={%callback}&response_type=code&state={state}&client_id={key}"},
    .Relayed = false,
    .Exchange = {&Hosts.Box.Api, "/oauth2/token",
                 "code={%code}&client_id={%key}&client_secret={%secret}&redirect_uri={%callback}"
                 "&grant_type=authorization_code"},
    .Tokens = [](const TAnswer& answer) { return answer.CleanedUp().Result(); },
    .KeepsCode = true,
    .Refresh = {&Hosts.Box.Web, "/api/oauth2/token",
                "grant_type=refresh_token&refresh_token={%refresh}&client_id={%key}&client_secret={%secret}"},
    .SpendsRefreshToken = true,
};

TIWQelCustomBoxNetDrive::TIWQelCustomBoxNetDrive(TComponent* AOwner) : TTypedDrive(AOwner) {
  SetService("Box", Hosts.Box.DeveloperPage);
  SetLoopbackCallback(8888);
  // Box's client errors: 401 "unauthorized" refuses the token, and 403 "insufficient_scope" asks for more than the
  // token grants, which a login can. Other 403 codes (such as "storage_limit_exceeded" and
  // "access_from_location_blocked"), 429 "rate_limit_exceeded" and 5xx keep the tokens.
  static constexpr std::string_view refusing[] = {"insufficient_scope"};
  TokenRefusals.Refusing = refusing;
}

bool TIWQelCustomBoxNetDrive::TestTokens() {
  if (FToken_Access.empty()) return false;
  return static_cast<bool>(Errors.LenientResult(SendGet(APIBase("users/me"), {Bearer()})));
}

bool TIWQelCustomBoxNetDrive::RefreshAccess() { return RefreshTokens(Flow); }

void TIWQelCustomBoxNetDrive::GetDriveInfo() { GetFolderInfo("", &Drive()); }

void TIWQelCustomBoxNetDrive::GetFolderInfo(const std::string& FolderName, TBoxNetItems* Items) {
  if (!Items) return;
  const auto id = FolderID(FolderName);
  Items->Clear();
  const auto entries = [&](const std::string& folder) -> TFolderAnswer {
    const auto answer = SendGet(APIBase("folders/{}", folder), {Bearer()});
    return {answer.Status, Errors.Result(answer)["item_collection"]["entries"]};
  };
  ListTree(id, *Items, entries, [](TBoxNetItem& item, const TJSONObject& entry) {
    item.FromJSON(entry);
    return item.ID;
  });
}

std::string TIWQelCustomBoxNetDrive::FolderID(const std::string& FolderName) {
  const auto path = RemoveTrailingSlash(RemoveLeadingSlash(FolderName));
  if (path.empty()) return RootID;
  std::string id;
  TCloudItems* level = &Drive();
  for (const auto name : Pieces(path, '/')) {
    const auto* found = level ? LastWith(TBoxNetItems::Cast(*level), &TBoxNetItem::FileName, name) : nullptr;
    if (!found) return FolderName;
    id = found->ID;
    level = found->Folder.get();
  }
  return id;
}

TCloudItem* TIWQelCustomBoxNetDrive::CreateFolder(TCloudItem* ci, const std::string& FolderName) {
  const auto* parent = AsFolder(ci);
  if (ci && !parent) return nullptr;
  const TJSONText body(R"({"name":"{}", "parent": {"id": "{}"}})", FolderName, parent ? parent->ID : RootID);
  const auto answer = SendPost(APIBase("folders"), {Bearer()}, body);
  const auto folder = Errors.Result(answer);
  if (!Reported(answer, static_cast<bool>(folder))) return nullptr;  // such as a name in use or one Box does not take
  auto& item = ItemsOf(ci).Add();
  item.FromJSON(folder);
  item.ItemType = ciFolder;
  TBoxNetItems::Of(item);
  return &item;
}

bool TIWQelCustomBoxNetDrive::Delete(TCloudItem* ci) {
  const auto* item = AsItem(ci);
  if (!item) return false;
  if (item->ItemType == ciFolder) return SendDelete(AddressOf(*item).Add("?recursive=true"), {Bearer()}).Status == 204;
  return SendDelete(AddressOf(*item), {Bearer(), {"If-Match", item->ETag}}).Status == 204;
}

bool TIWQelCustomBoxNetDrive::Download(TCloudItem* ci, const std::string& TargetFile) {
  const auto* item = AsItem(ci);
  return item && DownloadFile(APIBase("files/{}/content", item->ID), {Bearer()}, TargetFile, item->Size);
}

TCloudItem* TIWQelCustomBoxNetDrive::Upload(TCloudItem* Folder, const std::string& FileName) {
  if (!CanUpload(FileName)) return nullptr;
  const auto placeholder = GetPath();
  const TFinally removal(
      [&, alive = Lifetime()] { alive.expired() ? DeleteFile(placeholder) : RemovePath(placeholder); });
  return UploadInt(Folder, FileName, placeholder);
}

TAnswer TIWQelCustomBoxNetDrive::SendContent(const TAddress& Address, TCloudItem* Folder, const std::string& FileName,
                                             const std::string& Content) {
  const auto* parent = AsFolder(Folder);
  const TJSONText attributes(R"({"name":"{}", "parent":{"id":"{}"}})", ExtractFileName(FileName),
                             parent ? parent->ID : RootID);
  return SendFile(Address, {Bearer()}, Content, hcPostMultiPart,
                  TMultipart().Field("attributes", attributes.Text()).File("file", FileName))
      .CleanedUp();
}

/// The empty placeholder either creates the file or, by the conflict, tells the id of the one that has the name.
TCloudItem* TIWQelCustomBoxNetDrive::UploadInt(TCloudItem* Folder, const std::string& FileName,
                                               const std::string& Placeholder) {
  const auto answer = SendContent(UploadBase("content"), Folder, FileName, Placeholder);
  if (const auto created = Errors.Result(answer); created["entries"].At(0).IsObject()) {
    auto& item = ItemsOf(Folder).Add();
    item.FromJSON(created["entries"].At(0));
    return Update(Folder, &item, FileName, item.ID);
  }
  const auto error = answer.Json();
  if (!error || !Errors.Marks(error) || error["status"].Text() != "409") return nullptr;
  return Update(Folder, nullptr, FileName, error["context_info"]["conflicts"]["id"].Text());
}

TCloudItem* TIWQelCustomBoxNetDrive::Update(TCloudItem* Folder, TBoxNetItem* Item, const std::string& FileName,
                                            const std::string& FileID) {
  if (FileID.empty()) return nullptr;
  const auto updated = Errors.Result(SendContent(UploadBase("{}/content", FileID), Folder, FileName, FileName));
  if (!updated["entries"].At(0).IsObject()) return nullptr;
  if (!Item) Item = LastWith(ItemsOf(Folder), &TBoxNetItem::ID, FileID);
  if (!Item) Item = &ItemsOf(Folder).Add();
  Item->FromJSON(updated["entries"].At(0));
  return Item;
}

bool TBoxNetItem::LoadFileInfo(const TJSONObject* Obj) {
  auto* drive = FindOwner<TIWQelCustomBoxNetDrive>();
  if (!drive) return false;
  const auto object = Obj ? *Obj : Errors.Result(drive->SendGet(AddressOf(*this), {drive->Bearer()}));
  FromJSON(object);
  return object.IsObject();
}

std::string TBoxNetItem::GetShare() {
  auto* drive = FindOwner<TIWQelCustomBoxNetDrive>();
  if (!drive) return {};
  const TJSONText body(R"({"shared_link": {"access": "open"}})");
  const auto link = Errors.Result(drive->SendPut(AddressOf(*this), {drive->Bearer()}, body))["shared_link"];
  if (link.IsObject()) ShareView = link["url"].Text();
  return link["download_url"].Text();
}

}  // namespace kalvern::box
