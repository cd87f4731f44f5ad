#include "kalvern/social/picasa/VOVizodCustomPicasa.h"

#include <algorithm>

#include "kalvern/core/photos/PhotoFiles.h"
#include "kalvern/core/wire/MemberReader.h"
#include "kalvern/platform/system/PrivateFiles.h"

namespace kalvern::picasa {
namespace {

constexpr TEndpoint Feeds{Hosts.Google.Picasa, "/data/feed/api/"};
constexpr TEndpoint OwnAlbums{Hosts.Google.Picasa, "/data/entry/api/user/default/albumid/"};
constexpr std::string_view Scope = "https://picasaweb.google.com/data/";
/// The media group holds copies of an entry's title and summary, which go when those change.
constexpr std::string_view CopiedTitle = "media:group/media:title<title";
constexpr std::string_view CopiedSummary = "media:group/media:description<summary";

TAddress OfUser(const std::string& id) { return Feeds("user/{}", id.empty() ? "default" : id); }

std::string QueryValueOf(TPicasaPhotoSize size) {
  constexpr int Pixels[] = {32,  48,  64,  72,  104, 144, 150, 160, 94,   110,  128,  200,  220, 288,
                            320, 400, 512, 576, 640, 720, 800, 912, 1024, 1152, 1280, 1440, 1600};
  static_assert(std::ssize(Pixels) == static_cast<int>(psOriginal));
  return size == psOriginal ? "d" : std::to_string(Pixels[static_cast<int>(size)]) + 'u';
}

std::string OwnName(const TPicasaPhoto& photo) {
  const auto extension = ExtractFileExt(photo.FileName);
  return PlainFileName(photo.FileName.substr(0, photo.FileName.size() - extension.size()), extension, photo.ID);
}

std::string NameInFolder(const TPicasaPhoto& photo) {
  return PlainFileName(WithoutExtension(photo.FileName), ExtractFileExt(photo.FileName), photo.ID);
}

}  // namespace

TIWQelCustomPicasa::TIWQelCustomPicasa(TComponent* AOwner) : TPhotoService(AOwner) {
  Scopes.Add(Scope);
  SetService("Google Picasa", Hosts.Google.DeveloperPage);
  TokenRefusals.Words = AtomWords;
}

TAddress TIWQelCustomPicasa::FeedOf(const std::string& User) const {
  return OfUser(User).Add("?alt=json&key={}", App.Key());
}

TJSONObject TIWQelCustomPicasa::ReadFeed(const TAddress& Address, auto& List) {
  const auto answer = SendGet(Address, JSONHeaders());
  auto feed = answer.Result()["feed"];
  Reported(answer, feed.IsObject());
  List.Clear();
  AppendList(List, feed["entry"], [&](auto& item, const TJSONObject& entry) {
    item.FromJSON(entry);
    // An entry of a feed uses the namespaces that the feed declares.
    if constexpr (requires { item.FSource; }) item.FSource.KeepAtom(entry, feed);
  });
  return feed;
}

bool TIWQelCustomPicasa::TestTokens() { return SendGet(FeedOf(""), JSONHeaders()).Result()["feed"].IsObject(); }

bool TIWQelCustomPicasa::GetAlbums(const std::string& AUserID) {
  return ReadFeed(FeedOf(AUserID), Albums)["entry"].IsArray();
}

TPicasaPhotos& TPicasaAlbum::GetPhotos(const std::string& UserID) {
  if (auto* picasa = FindOwner<TIWQelCustomPicasa>()) {
    picasa->ReadFeed(
        OfUser(UserID).Add("/albumid/{}?imgmax={}&alt=json&key={}", ID, QueryValueOf(MaxPhotoSize), picasa->App.Key()),
        Photos);
  }
  return Photos;
}

int TIWQelCustomPicasa::SearchPhotos(const std::string& Keywords, bool& MoreResults, int Page, int PageSize) {
  auto address = Feeds("all?alt=json&kind=photo&q={}", Encoded(Keywords));
  address.AddIf(PageSize >= 0, "&max-results={}&start-index={}", PageSize, std::int64_t{Page} * PageSize + 1);
  SearchResults.Clear();  // a search that throws must not leave the hits of another
  const auto feed = ReadFeed(address, SearchResults);
  MoreResults =
      std::ranges::any_of(feed["link"].Elements(), [](const auto& link) { return link["rel"].Text() == "next"; });
  return SearchResults.Count();
}

TPicasaComments& TIWQelCustomPicasa::GetComments(TPicasaPhoto& Photo) {
  ReadFeed(OfUser(Photo.Author.ID)
               .Add("/albumid/{}/photoid/{}?kind=comment&alt=json&key={}", Photo.AlbumID, Photo.ID, App.Key()),
           Photo.Comments);
  return Photo.Comments;
}

TXMLText TIWQelCustomPicasa::GetAlbumData(const TPicasaAlbum& Album) {
  return TXMLText(
      "<entry xmlns='http://www.w3.org/2005/Atom' xmlns:media='http://search.yahoo.com/mrss/'"
      " xmlns:gphoto='http://schemas.google.com/photos/2007'>\r\n"
      "<title type='text'>{}</title>\r\n"
      "<summary type='text'>{}</summary>\r\n"
      "<category scheme='http://schemas.google.com/g/2005#kind' term='http://schemas.google.com/photos/2007#album'>"
      "</category>\r\n"
      "</entry>\r\n",
      Album.Title, Album.Summary);
}

TXMLText TIWQelCustomPicasa::GetPhotoData(const std::string& Title, const std::string& Summary, const TStrings& Tags,
                                          double Latitude, double Longitude) {
  return TXMLText(
             "<entry xmlns='http://www.w3.org/2005/Atom' xmlns:media='http://search.yahoo.com/mrss/'"
             " xmlns:gml='http://www.opengis.net/gml' xmlns:georss='http://www.georss.org/georss'>\r\n"
             "<title>{}</title>\r\n"
             "<summary>{}</summary>\r\n"
             "<media:group>\r\n"
             "  <media:keywords>{}</media:keywords>\r\n"
             "</media:group>\r\n",
             Title, Summary, Tags.CommaText())
      .AddIf(Latitude != NoPosition && Longitude != NoPosition,
             "<georss:where>\r\n"
             "  <gml:Point>\r\n"
             "    <gml:pos>{} {}</gml:pos>\r\n"
             "  </gml:Point>\r\n"
             "</georss:where>\r\n",
             Latitude, Longitude)
      .Add(R"(<category scheme="http://schemas.google.com/g/2005#kind")"
           R"( term="http://schemas.google.com/photos/2007#photo"/>)"
           "\r\n</entry>\r\n");
}

TCoreCloudHeaders TIWQelCustomPicasa::AtomHeaders(bool Updating) const {
  TCoreCloudHeaders headers{Bearer(), {"Content-Type", "application/atom+xml;"}, {"charset", "UTF-8"}};
  if (Updating) AddHeader(headers, "If-Match", "*");
  AddHeader(headers, "type", Updating ? "entry" : "feed");
  return headers;
}

bool TIWQelCustomPicasa::Update(TAddress Address, const TXMLText& Entry) {
  const auto answer = SendPut(Address.Add("?v=2&key={}", App.Key()), AtomHeaders(true), Entry);
  return Reported(answer, answer.Status == 200);
}

bool TIWQelCustomPicasa::Delete(TAddress Address) {
  const auto answer = SendDelete(Address.Add("?key={}", App.Key()), {Bearer(), {"If-Match", "*"}});
  return Reported(answer, answer.Status == 200);
}

void TIWQelCustomPicasa::CreateAlbum(TPicasaAlbum& Album) {
  const auto answer = SendPost(FeedOf(""), AtomHeaders(false), GetAlbumData(Album)).CleanedUp();
  const auto created = answer.Result()["entry"];
  Reported(answer, created.IsObject());
  Album.FromJSON(created);
}

bool TIWQelCustomPicasa::UpdateAlbum(const TPicasaAlbum& Album) {
  return Update(OwnAlbums("{}/9", Encoded(Album.ID)),
                Album.FSource.Merge(GetAlbumData(Album), {"title", "summary", CopiedTitle, CopiedSummary}));
}

bool TIWQelCustomPicasa::UpdatePhoto(const TPicasaPhoto& Photo) {
  return Update(
      OwnAlbums("{}/photoid/{}", Encoded(Photo.AlbumID), Encoded(Photo.ID)),
      Photo.FSource.Merge(GetPhotoData(Photo.FileName, Photo.Summary, Photo.Tags, Photo.Latitude, Photo.Longitude),
                          {"title", "summary", "media:group/media:keywords", "georss:where",
                           "georss:where/gml:Point/gml:pos", CopiedTitle, CopiedSummary}));
}

bool TIWQelCustomPicasa::DeleteAlbum(const TPicasaAlbum& Album) { return Delete(OwnAlbums("{}", Album.ID)); }

bool TIWQelCustomPicasa::DeletePhoto(const TPicasaPhoto& Photo) {
  return Delete(OwnAlbums("{}/photoid/{}", Photo.AlbumID, Photo.ID));
}

TPicasaPhoto* TIWQelCustomPicasa::UploadPhoto(TPicasaAlbum& Album, const std::string& FileName,
                                              const std::string& Summary, const std::string& Tags, double Latitude,
                                              double Longitude) {
  if (!DoBeforeAddPhoto(FileName)) return nullptr;
  TStringList tags;
  tags.SetCommaText(Tags);
  const auto entry = GetPhotoData(FileName, Summary, tags, Latitude, Longitude);
  const auto answer = SendFile(OfUser("").Add("/albumid/{}?alt=json&key={}", Encoded(Album.ID), App.Key()),
                               {Bearer(), {"MIME-version", "1.0"}}, FileName, hcPostMultiPartRelated,
                               TMultipart::Related("application/atom+xml", entry.Text(), "image/jpeg"));
  const auto created = answer.CleanedUp().Result()["entry"];
  Reported(answer, created.IsObject());
  auto* photo = created.IsObject() ? &Album.Photos.Add() : nullptr;
  if (photo) photo->FromJSON(created);
  DoAfterAddPhoto(FileName, photo);
  return photo;
}

TPicasaAlbum* TIWQelCustomPicasa::AddFolderToAlbum(const std::string& Folder, const std::string& Title,
                                                   const std::string& Summary) {
  const auto files = FilesMatching(ExtractFilePath(Folder) + "*.*");
  if (files.empty()) return nullptr;
  auto* album = FindAlbumByTitle(Title);
  if (!album) {
    auto created = std::make_unique<TPicasaAlbum>();
    created->Title = Title;
    created->Summary = Summary;
    CreateAlbum(*created);
    if (created->ID.empty()) return nullptr;
    album = &Albums.Add(std::move(created));
  }
  for (const auto& file : files) UploadPhoto(*album, file);
  return album;
}

bool TIWQelCustomPicasa::DownloadPhoto(const std::string& TargetFile, TPicasaPhoto& Photo) {
  return DownloadWithEvents(Photo, WholeAddress(Photo.ImageURL), TargetFile.empty() ? OwnName(Photo) : TargetFile);
}

void TIWQelCustomPicasa::DownloadToFolder(const std::string& Folder, TPicasaPhotos& Photos) {
  TDownloadFolder folder(Folder);
  for (int i = 0; i < Photos.Count(); ++i) DownloadPhoto(folder.PathFor(NameInFolder(Photos[i]), i), Photos[i]);
}

}  // namespace kalvern::picasa
