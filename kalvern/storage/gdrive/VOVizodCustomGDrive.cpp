#include "kalvern/storage/gdrive/VOVizodCustomGDrive.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "kalvern/platform/system/PrivateFiles.h"

namespace kalvern::gdrive {
namespace {

constexpr TEndpoint APIBase{Hosts.Google.Api, "/drive/v2/files/"};

bool IsOutsideTrash(const TJSONObject& file) {
  const auto& trashed = file["labels"]["trashed"];
  return trashed.Kind() == TJSONValue::TKind::Boolean && !trashed.IsTrue();
}

std::unique_ptr<TGDriveItem> ReadItem(const TJSONObject& file) {
  auto item = std::make_unique<TGDriveItem>();
  item->FromJSON(file);
  return item;
}

}  // namespace

TIWQelCustomGDrive::TIWQelCustomGDrive(TComponent* AOwner) : TGoogleAccount(AOwner) {
  Scopes = {GoogleScope("drive"), GoogleScope("drive.file"), GoogleScope("userinfo.profile"),
            GoogleScope("userinfo.email")};
  SetService("Google Drive", Hosts.Google.DeveloperPage);
  SetLoopbackCallback(8889, "/");
}

bool TIWQelCustomGDrive::TestTokens() {
  return !SendGetInFileBlocks(GoogleAPI("/drive/v2/about/?access_token={}", FToken_Access))
              .Result()["name"]
              .Text()
              .empty();
}

void TIWQelCustomGDrive::Logout() { SendGet(TEndpoint{Hosts.Google.Accounts}("/logout")); }

bool TIWQelCustomGDrive::GetFileList(const TForm& Query) {
  Drive().Clear();
  std::vector<std::unique_ptr<TGDriveItem>> listed;
  std::unordered_set<std::string> followed;
  bool found = false;
  for (auto address = APIBase("?corpus=DEFAULT&maxResults=1000&projection=BASIC&{}", Trusted(Query.Text()));;) {
    // Any page that is not Google's listing, a gateway's too, leaves the listing incomplete.
    const auto answer = SendGetInFileBlocks(address.Add("access_token={}", FToken_Access));
    const auto page = answer.Result();
    if (!page["items"].IsArray()) ThrowUnlisted(answer);
    for (const auto& file : page["items"].Elements()) {
      if (!IsOutsideTrash(file)) continue;
      found = true;
      if (auto item = ReadItem(file); !item->ParentID.empty()) listed.push_back(std::move(item));
    }
    const auto& next = page["nextLink"].Text();
    if (next.empty()) break;
    // The next page gets the token: it must lie on Google's own hosts.
    if (!Hosts.Google.Trusts(next)) ThrowUnlisted("the next page lies off Google's hosts");
    if (!followed.insert(next).second) ThrowUnlisted("the next page was read before");
    address = WholeAddress(next).Add("&");
  }
  RestructureInfo(std::move(listed), !Query.Text().empty());
  Succeeded();
  return found;
}

void TIWQelCustomGDrive::ThrowUnlisted(const TAnswer& Page) {
  constexpr std::string_view What = "No drive info returned";
  Failed(Page, What);
  // Only Google's own reason sends the user to the console; for any other, Google's words say what happened.
  if (WordsOf(Page).Reason == "accessNotConfigured") {
    throw Exception(std::string(What).append(". Verify that the Drive API is turned on in the Google services panel"));
  }
  throw Exception(LastErrorDetail());
}

void TIWQelCustomGDrive::ThrowUnlisted(std::string_view Why) {
  SetLastError(heInvalidAnswer, "No drive info returned: " + std::string(Why));
  throw Exception(LastErrorDetail());
}

void TIWQelCustomGDrive::RestructureInfo(std::vector<std::unique_ptr<TGDriveItem>> Items, bool AllAtRoot) {
  // A placed item, and the place in the listing from which its children are taken.
  std::vector<std::pair<TGDriveItem*, std::size_t>> placed;
  placed.reserve(Items.size());
  const auto place = [&](TCloudItems& into, std::size_t index, std::size_t childrenFrom) {
    placed.emplace_back(Items[index].get(), childrenFrom);
    into.Add(std::move(Items[index]));
  };

  std::unordered_map<std::string_view, std::vector<std::size_t>> waiting;
  auto& root = Drive();
  for (std::size_t i = 0; i < Items.size(); ++i) {
    AllAtRoot || Items[i]->ParentRoot ? place(root, i, 0) : waiting[Items[i]->ParentID].push_back(i);
  }
  for (std::size_t next = 0; next < placed.size(); ++next) {
    const auto [parent, from] = placed[next];
    auto family = waiting.extract(parent->ID);
    if (!family) continue;
    auto& children = family.mapped();
    std::rotate(children.begin(), std::ranges::lower_bound(children, from), children.end());
    auto& folder = TGDriveItems::Of(*parent);
    for (const auto child : children) place(folder, child, child);
  }
}

bool TIWQelCustomGDrive::SearchFile(const std::string& FileName, bool ExactMatch) {
  const auto title = Encoded(ReplaceAll(ReplaceAll(FileName, "\\", "\\\\"), "'", "\\'"));
  return GetFileList(ExactMatch ? TForm("q=title+%3D+%27{}%27&", title)
                                : TForm("q=title+%20+contains+%20+%27{}%27&", title));
}

std::unique_ptr<TGDriveItem> TIWQelCustomGDrive::GetFileInfo(const std::string& FileID) {
  const auto file = ReportedResult(SendGetInFileBlocks(APIBase("{}?access_token={}", FileID, FToken_Access)));
  return IsOutsideTrash(file) ? ReadItem(file) : nullptr;
}

TGDriveItem& TIWQelCustomGDrive::AddItem(TCloudItem* Folder) {
  return (Folder ? TGDriveItems::Of(*Folder) : Drive()).Add();
}

TAnswer TIWQelCustomGDrive::CreateFile(TCloudItem* Folder, TJSONText Metadata, bool Convert) {
  if (const auto* parent = AsItem(Folder)) {
    Metadata.Add(R"(,"parents": [{"kind": "drive#parentReference","id": "{}","isRoot": false}])", parent->ID);
  } else if (Folder) {
    throw EInvalidCast("Invalid class typecast");
  }
  return SendPost(APIBase("?").AddIf(Convert, "convert=true&").Add("access_token={}", FToken_Access), {JSONContent()},
                  Metadata.Add("}"))
      .CleanedUp();
}

TGDriveItem* TIWQelCustomGDrive::CreateFolder(TCloudItem* ci, const std::string& FolderName) {
  if (AsItem(ci) && !AsFolder(ci)) return nullptr;
  const TJSONText metadata(R"({"title": "{}","mimeType": "{}")", ExtractFileName(FolderName), FolderMimeType);
  const auto answer = CreateFile(ci, metadata);
  const auto folder = answer.Result();
  if (!Reported(answer, !folder["title"].Text().empty())) return nullptr;
  auto& item = AddItem(ci);
  item.ReadFile(folder);
  item.ItemType = ciFolder;
  item.Size = 0;
  return &item;
}

bool TIWQelCustomGDrive::Delete(TCloudItem* ci) {
  const auto* item = AsItem(ci);
  return item && ReportedResult(SendPost(APIBase("{}/trash?access_token={}", item->ID, FToken_Access)).CleanedUp());
}

bool TIWQelCustomGDrive::Download(TCloudItem* ci, const std::string& TargetFile) {
  const auto* item = AsItem(ci);
  if (!item) return false;
  // A Google document has no address: the transport cannot open the empty one and throws, without the token.
  if (item->DownloadURL.empty()) return DownloadFile(WholeAddress(""), {}, TargetFile, item->Size);
  return Hosts.Google.Trusts(item->DownloadURL) &&
         DownloadFile(WholeAddress(item->DownloadURL).Add("&access_token={}", FToken_Access), {}, TargetFile,
                      item->Size);
}

TGDriveItem* TIWQelCustomGDrive::Upload(TCloudItem* Folder, const std::string& FileName,
                                        const std::string& Description) {
  return UploadAs(Folder, FileName,
                  TJSONText(R"({"title": "{}","description": "{}","mimeType": "{}")", ExtractFileName(FileName),
                            Description, GetMimeType(FileName)));
}

TGDriveItem* TIWQelCustomGDrive::SimpleUpload(TCloudItem* Folder, const std::string& FileName) {
  auto title = ExtractFileName(FileName);
  title.resize(title.size() - ExtractFileExt(title).size());
  // files.insert reads the request for conversion from its query; the body keeps the member that it always had.
  return UploadAs(Folder, FileName,
                  TJSONText(R"({"title": "{}","description": "{}","mimeType": "{}","convert": "true")", title, title,
                            GetMimeType(FileName)),
                  true);
}

TGDriveItem* TIWQelCustomGDrive::UploadAs(TCloudItem* Folder, const std::string& FileName, const TJSONText& Metadata,
                                          bool Convert) {
  if (!CanUpload(FileName)) return nullptr;
  const auto answer = CreateFile(Folder, Metadata, Convert);
  const auto id = answer.Result()["id"].Text();
  if (id.empty()) {
    Failed(answer);
    throw Exception("Upload Error: " + Masked(answer.Body));
  }
  return UpdateFile(Folder, nullptr, id, FileName);
}

TGDriveItem* TIWQelCustomGDrive::Update(TCloudItem* ci, const std::string& FileName) {
  auto* item = AsItem(ci);
  return item ? UpdateFile(nullptr, item, item->ID, FileName) : nullptr;
}

TGDriveItem* TIWQelCustomGDrive::UpdateFile(TCloudItem* Folder, TGDriveItem* Item, const std::string& FileID,
                                            const std::string& FileName) {
  // Google stores the body of a media upload as the file, so the body is the file's bytes and nothing around them.
  const auto address = GoogleAPI("/upload/drive/v2/files/{}/?uploadType=media&access_token={}", FileID, FToken_Access);
  const auto answer = SendFile(address, {{"Content-Type", GetMimeType(FileName)}}, FileName, hcPutData);
  const auto file = answer.CleanedUp().Result();
  Reported(answer, file.IsObject());
  if (!file) return nullptr;
  if (!Item) Item = &AddItem(Folder);
  Item->ReadFile(file);
  return Item;
}

TAnswer TIWQelCustomGDrive::SetPermission(const std::string& FileID) {
  return SendPost(APIBase("{}/permissions/?access_token={}", FileID, FToken_Access), {JSONContent()},
                  TJSONText(R"({"role": "reader","type": "anyone","value": "me"})"));
}

TAnswer TIWQelCustomGDrive::RemovePermission(const std::string& FileID) {
  return SendDelete(APIBase("{}/permissions/anyone/?access_token={}", FileID, FToken_Access), {JSONContent()});
}

bool TGDriveItem::SetPublicShare(bool Value) {
  auto* drive = FindOwner<TIWQelCustomGDrive>();
  if (!drive) return false;
  const auto answer = Value ? drive->SetPermission(ID) : drive->RemovePermission(ID);
  if (!drive->Reported(answer, answer.Accepted())) return false;
  FPublicShare = Value;
  return true;
}

}  // namespace kalvern::gdrive
