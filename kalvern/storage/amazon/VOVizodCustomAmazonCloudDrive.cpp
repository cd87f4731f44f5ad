#include "kalvern/storage/amazon/VOVizodCustomAmazonCloudDrive.h"

#include "kalvern/core/wire/FramedStream.h"
#include "kalvern/platform/classes/Finally.h"
#include "kalvern/platform/system/PrivateFiles.h"

namespace kalvern::amazon {
namespace {

constexpr TEndpoint APIBase{Hosts.Amazon.Service, "/drive/v1"};
constexpr std::string_view Boundary = "b7463f78-28ee-4120-a94d-838c79635e9f";

bool HasName(const TJSONObject& node) { return !node["name"].Text().empty(); }

/// The root is the one node without a name. Empty when it is not among `nodes`.
std::string RootID(const TJSONArray& nodes) {
  for (const auto& node : nodes.Elements()) {
    if (node.IsObject() && !HasName(node)) return node["id"].Text();
  }
  return {};
}

/// What an upload sends before the file's bytes. Every file is declared a JPEG.
std::string UploadOpening(const std::string& parentID, const std::string& name) {
  TJSONText metadata(R"({"name":"{}","kind":"FILE","contentProperties":{"name":"{}",)"
                     R"("contentType":"application/octet-stream","extension":".jpg"})",
                     name, name);
  metadata.AddIf(!parentID.empty(), R"(,"parents":["{}"])", parentID).Add("}");
  return TPartHeader(
             "--{}\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Disposition: form-data; name=metadata\r\n\r\n"
             "{}\r\n"
             "--{}\r\nContent-Disposition: form-data; name=\"content\";filename=\"{}\"\r\n"
             "Content-Type: image/jpeg\r\n\r\n",
             Boundary, Trusted(metadata.Text()), Boundary, name)
      .Text();
}

}  // namespace

const TOAuth2Flow TIWQelCustomAmazonCloudDrive::Flow{
    .Consent = {&Hosts.Amazon.Login,
                "/ap/oa?client_id={key}&scope=clouddrive%3Aread%20clouddrive%3Awrite&response_type=code&state={state}"
                "&redirect_uri={%callback}"},
    .Exchange = {&Hosts.Amazon.Token, "/auth/o2/token",
                 "grant_type=authorization_code&code={%code}&client_id={key}&&client_secret={secret}"
                 "&redirect_uri={%callback}"},
    .Refresh = {&Hosts.Amazon.Token, "/auth/o2/token",
                "grant_type=refresh_token&code=&client_id={key}&refresh_token={refresh}&client_secret={secret}"
                "&redirect_uri={%callback}"},
};

int TIWQelCustomAmazonCloudDrive::GetEndPoint() {
  const auto answer = SendGet(APIBase("/account/endpoint"), {Bearer()});
  const auto account = answer.Result();
  if (!account) return answer.Status;
  FMetadataUrl = RemoveTrailingSlash(account["metadataUrl"].Text());
  FContentUrl = RemoveTrailingSlash(account["contentUrl"].Text());
  // Every request to them carries the token: an account on hosts that are not Amazon's has no address.
  if (!Hosts.Amazon.Trusts(FMetadataUrl) || !Hosts.Amazon.Trusts(FContentUrl)) FMetadataUrl = FContentUrl = "";
  return answer.Status;
}

bool TIWQelCustomAmazonCloudDrive::KnowsEndPoint(int* Status) {
  const auto known = [&] { return !FMetadataUrl.empty() && !FContentUrl.empty(); };
  if (!known()) {
    const int status = GetEndPoint();
    if (Status) *Status = status;
  }
  return known();
}

// Amazon Cloud Drive's response codes take the defaults of TTokenRefusals: 401 refuses the token; 403 "Customer
// account over quota", 429 and 503 keep the tokens.
bool TIWQelCustomAmazonCloudDrive::TestTokens() {
  GetEndPoint();
  return !FMetadataUrl.empty() &&
         !SendGet(TEndpoint{FMetadataUrl}("/account/info"), {Bearer()}).Result()["status"].Text().empty();
}

bool TIWQelCustomAmazonCloudDrive::RefreshAccess() {
  if (const auto answer = RequestTokens(Flow.Refresh);
      IsTokenAnswer(answer, answer.Result()) && answer.Json().IsObject()) {
    const auto tokens = answer.Result();
    FToken_Access = tokens["access_token"].Text();
    FToken_Refresh = tokens["refresh_token"].Text();
    GetEndPoint();
    const bool refused = FToken_Access.empty() || FToken_Refresh.empty();
    if (!Survives(refused ? &TIWQelCustomAmazonCloudDrive::DoAccessDenied
                          : &TIWQelCustomAmazonCloudDrive::DoReceivedAccessToken)) {
      return false;
    }
  }
  return TestTokens();
}

TIWQelCustomAmazonCloudDrive::TFolderAnswer TIWQelCustomAmazonCloudDrive::ListNodes(const TAddress& ListingPath) {
  const auto answer = SendGet(TEndpoint{FMetadataUrl}("/nodes{}", Trusted(ListingPath.Text())), {Bearer()});
  return {answer.Status, answer.Result()["data"]};
}

void TIWQelCustomAmazonCloudDrive::GetDriveInfo() {
  Drive().Clear();
  if (int status = 0; !KnowsEndPoint(&status)) return ReportUnlisted("the account's addresses", status);
  TAddress listing;
  auto all = ListNodes(listing);
  const auto entries = [&](const std::string& id) {
    if (id.empty()) return std::move(all);  // no root among them, so they are the top level themselves
    listing = TAddress("/{}/children", id);
    return ListNodes(listing);
  };
  const auto fill = [&](TAmazonCloudDriveItem& item, const TJSONObject& node) {
    item.FromJSON(node);
    item.Path = listing.Text();
    return item.ID;
  };
  ListTree(RootID(all.Entries), Drive(), entries, fill, HasName);
}

TAmazonCloudDriveItem& TIWQelCustomAmazonCloudDrive::AddItem(TCloudItem* Folder, const std::string& ID,
                                                             const std::string& FileName) {
  auto& item = ItemsOf(Folder).Add();
  item.ID = ID;
  item.FileName = FileName;
  item.CreationDate = item.ModifiedDate = Now();
  return item;
}

TAmazonCloudDriveItem* TIWQelCustomAmazonCloudDrive::CreateFolder(TCloudItem* ci, const std::string& FolderName) {
  const auto* parent = AsFolder(ci);
  if (ci && !parent) return nullptr;
  const auto id = CreateAFolder(parent ? parent->ID : "", FolderName);
  if (id.empty()) throw Exception("Unable to create folder");
  auto& item = AddItem(ci, id, FolderName);
  item.ItemType = ciFolder;
  TItems::Of(item);
  return &item;
}

std::string TIWQelCustomAmazonCloudDrive::CreateAFolder(const std::string& ParentID, const std::string& FolderName) {
  if (!KnowsEndPoint()) return {};
  TJSONText body(R"({ "name" : "{}", "labels" : [" {}"], )", FolderName, FolderName);
  body.AddIf(!ParentID.empty(), R"("parents" : ["{}"]  ,)", ParentID).Add(R"( "kind" : "FOLDER" })");
  return SendPost(TEndpoint{FMetadataUrl}("/nodes"), {Bearer()}, body).Result()["id"].Text();
}

bool TIWQelCustomAmazonCloudDrive::Delete(TCloudItem* ci) {
  const auto* item = AsItem(ci);
  if (!item || !KnowsEndPoint()) return false;
  const auto address = TEndpoint{FMetadataUrl}("/trash/{}", item->ID).Text();
  TAnswer answer;
  answer.Status =
      HttpsPut(ExtractServer(address), RemoveServer(address), {Bearer()}, R"({"status" : "TRASH"})", answer.Body);
  return answer.Status == 200 && answer.Accepted();
}

bool TIWQelCustomAmazonCloudDrive::Download(TCloudItem* ci, const std::string& TargetFile) {
  const auto* item = AsItem(ci);
  return item && KnowsEndPoint() &&
         DownloadFile(TEndpoint{FContentUrl}("/nodes/{}/content", item->ID), {Bearer()}, TargetFile);
}

TAmazonCloudDriveItem* TIWQelCustomAmazonCloudDrive::Upload(TCloudItem* Folder, const std::string& FileName) {
  const auto* parent = AsFolder(Folder);
  if (Folder && !parent) return nullptr;
  const auto file = OpenUpload(FileName);
  if (!file) return nullptr;
  const auto size = file->Size();
  std::string id;
  {
    // Also when the streamed request throws for the body that ended early.
    const TFinally tell([&] { TellIfShrunk(*file, FileName); });
    id = UploadAFile(parent ? parent->ID : "", FileName, *file);
  }
  if (id.empty()) throw Exception("Unable to upload the file");
  auto& item = AddItem(Folder, id, ExtractFileName(FileName));
  item.Size = size;
  return &item;
}

std::string TIWQelCustomAmazonCloudDrive::UploadAFile(const std::string& ParentID, const std::string& FileName,
                                                      TStream& Content) {
  if (!KnowsEndPoint()) return {};
  TFramedStream body(UploadOpening(ParentID, ExtractFileName(FileName)), Content,
                     TPartHeader("\r\n--{}--", Boundary).Text(), Boundary);
  const TPartHeader type(R"(multipart/form-data; boundary="{}")", Boundary);
  TAnswer answer;
  answer.Status = HttpsPost(FileName, ExtractServer(FContentUrl), "/cdproxy/nodes?suppress=deduplication",
                            {Bearer(), {"Content-Type", type.Text()}}, body, answer.Body);
  return answer.Result()["id"].Text();
}

}  // namespace kalvern::amazon
