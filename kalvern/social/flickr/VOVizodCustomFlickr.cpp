/*
 * Calls Flickr's REST and upload services and keeps what they tell in three lists: the photo
 * stream, the sets and the galleries. Plain calls go through Perform, which signs them and gives
 * an absent value unless Flickr reports success. Files go through SendPhoto, which signs in its
 * own way and reads XML. Both fill the shared RequestParams right before they sign, so nothing may
 * change it between those two steps. Reading a list empties it first, which ends all earlier
 * pointers into it.
 */
#include "kalvern/social/flickr/VOVizodCustomFlickr.h"

#include "kalvern/core/photos/PhotoFiles.h"
#include "kalvern/core/wire/MemberReader.h"
#include "kalvern/platform/formats/Xml.h"
#include "kalvern/platform/system/PrivateFiles.h"
#include "kalvern/social/flickr/Refusals.h"

namespace kalvern::flickr {
namespace {

constexpr TEndpoint APIBase{Hosts.Flickr.Api, "/services/"};
constexpr TEndpoint UploadBase{Hosts.Flickr.Upload, "/services/"};
constexpr int UsualPage = 100, LargestPage = 500;

/// Unlike AddStrings, replaces a line of the same name and leaves empty values out.
void SetValues(TStrings& list, const TStrings& lines) {
  for (const auto& line : lines) list.SetValue(TStrings::NameOf(line), TStrings::ValueOf(line));
}

// The first album that holds the photo wins. A photo in several albums has an object of its own in
// each, and the later ones are not found here.
TFlickrPhoto* FindPhotoIn(auto& albums, std::string_view id) {
  for (auto& album : albums) {
    if (auto* photo = album.Photos.Find(id)) return photo;
  }
  return nullptr;
}

}  // namespace

TIWQelCustomFlickr::TIWQelCustomFlickr(TComponent* AOwner) : TPhotoService(AOwner) {
  SetService("Flickr", Hosts.Flickr.DeveloperPage);
  SetLoopbackCallback(8888);
  TokenRefusals = FlickrRefusals;
}

TJSONValue TIWQelCustomFlickr::Perform(bool Writes, std::string_view Method, const TStrings& Parameters) {
  TStringList all;
  SetValues(all, Parameters);
  // Set after the caller's lines, so these values replace any of the same name. The answer is
  // parsed as JSON below, and nojsoncallback=1 keeps Flickr from wrapping it in a function call.
  SetValues(all, {"nojsoncallback=1", "format=json"});
  SetValues(all, OAuthParams(App.Key(), FToken_Access));
  all.SetValue("method", Method);
  // The list must be complete here: an OAuth 1.0 signature covers the request's parameters, and
  // one added after signing would make Flickr refuse the call.
  RequestParams = std::move(all);

  // The signature also covers the HTTP method, so `Writes` has to choose the same one here as for
  // the sending below.
  const auto signature = SignRequestParams(Writes ? "POST" : "GET", APIBase("rest"), FToken_Access_Secret);
  const auto address = WithRequestParams(APIBase("rest"), signature, Writes);
  // A read sends no OAuth header, so its signature has to travel in the address.
  const auto answer = Writes ? SendPost(address, {OAuthHeader(signature)}) : SendGet(address);
  // Kept before the answer is judged, so that LastRequestData can show the reason for a refusal.
  FLastRequestData = answer.Body;
  auto result = answer.Result();
  // Flickr reports a refusal with the HTTP status 200, so "stat" decides: an answer with "stat"
  // "fail" and code 98 becomes an absent value.
  return SameText(result["stat"].Text(), "ok") ? std::move(result) : TJSONValue();
}

TJSONValue TIWQelCustomFlickr::PerformGetURL(std::string_view AMethod, const TStrings& AParameters) {
  return Perform(false, AMethod, AParameters);
}

TJSONValue TIWQelCustomFlickr::PerformPostURL(std::string_view AMethod, const TStrings& AParameters) {
  return Perform(true, AMethod, AParameters);
}

bool TIWQelCustomFlickr::GetAccountInfo() {
  const auto user = PerformGetURL("flickr.test.login")["user"];
  MemberReader(user).Keeping().Read("id", UserID).Read({"username", "_content"}, UserName);
  // The answer's own ID is tested, since UserID may still hold that of an earlier user.
  return !user["id"].Text().empty();
}

TJSONValue TIWQelCustomFlickr::ListOfUser(auto& List, std::string_view Method, const std::string& User,
                                          const TStrings& More) {
  // UserID is empty until GetAccountInfo has run. If `User` is empty as well, Perform drops the
  // user_id line, because SetValues leaves empty values out.
  TStringList parameters{"user_id=" + (User.empty() ? UserID : User)};
  parameters.AddStrings(More);
  List.Clear();  // only now, since `User` may belong to one of its items
  return PerformGetURL(Method, parameters);
}

bool TIWQelCustomFlickr::GetGalleries(const std::string& AUserID) {
  const auto answer = ListOfUser(Galleries, "flickr.galleries.getlist", AUserID);
  AppendList(Galleries, answer["galleries"]["gallery"]);
  return answer.IsObject();
}

bool TIWQelCustomFlickr::GetSets(const std::string& AUserID) {
  const auto answer = ListOfUser(Sets, "flickr.photosets.getlist", AUserID);
  AppendList(Sets, answer["photosets"]["photoset"]);
  return answer.IsObject();
}

bool TIWQelCustomFlickr::GetPhotoStream(const std::string& AUserID) {
  const auto answer = ListOfUser(PhotoStream, "flickr.people.getPhotos", AUserID);
  AppendList(PhotoStream, answer["photos"]["photo"], ReadStreamPhoto);
  return answer.IsObject();
}

bool TIWQelCustomFlickr::GetPhotoStreamEx(const std::string& AUserID, int APage, int APerPage, int& APages,
                                          int& ATotalPhotos) {
  // A page size that is too large falls back to the usual one and is not cut to the limit: 600
  // becomes 100, not 500. Zero passes and is sent as it is.
  if (APerPage < 0 || APerPage > LargestPage) APerPage = UsualPage;
  const auto answer = ListOfUser(PhotoStream, "flickr.people.getPhotos", AUserID,
                                 {"page=" + std::to_string(APage), "per_page=" + std::to_string(APerPage)});
  if (const auto& photos = answer["photos"]; photos.IsObject()) {
    APages = GetJSONInt(photos, "pages");
    ATotalPhotos = StrToIntT(photos["total"].Text());
    // With no pages nothing is appended, and PhotoStream stays empty, as ListOfUser left it.
    if (APages != 0) AppendList(PhotoStream, photos["photo"], ReadStreamPhoto);
  }
  return answer.IsObject();
}

TFlickrGallery* TIWQelCustomFlickr::CreateGallery(const std::string& ATitle, const std::string& ADescription) {
  const auto answer = PerformPostURL("flickr.galleries.create", {"title=" + ATitle, "description=" + ADescription});
  // Tested before Add, so that a refusal leaves no blank gallery in the list.
  if (!answer["gallery"].IsObject()) return nullptr;
  auto& gallery = Galleries.Add();
  MemberReader(answer["gallery"]).Read("id", gallery.ID).Read("url", gallery.URL);
  // Only the identifier and the address are read from the answer; the two texts are those that
  // were just sent.
  gallery.Title = ATitle;
  gallery.Description = ADescription;
  return &gallery;
}

TFlickrSet* TIWQelCustomFlickr::CreateSet(const std::string& ATitle, const std::string& ADescription,
                                          const std::string& APrimaryPhotoID) {
  const auto answer = PerformPostURL("flickr.photosets.create", {"title=" + ATitle, "description=" + ADescription,
                                                                 "primary_photo_id=" + APrimaryPhotoID});
  if (!answer["photoset"].IsObject()) return nullptr;
  auto& set = Sets.Add();
  MemberReader(answer["photoset"]).Read("id", set.ID).Read("server", set.Server).Read("secret", set.Secret);
  set.Title = ATitle;
  set.Description = ADescription;
  // Flickr already counts this photo as part of the set, but the new object's Photos stays empty
  // until GetPhotos is called.
  set.Primary = APrimaryPhotoID;
  return &set;
}

bool TIWQelCustomFlickr::RemovePhoto(std::string_view APhotoID) {
  const auto* photo = FindPhotoByID(APhotoID);
  // The owner found here is whichever list holds the object: PhotoStream, or the Photos of one set
  // or gallery. Only that object is freed; others with the same ID stay in their lists, although
  // the photo is gone at Flickr.
  return photo && PerformPostURL("flickr.photos.delete", {"photo_id=" + photo->ID}) &&
         photo->FindOwner<TFlickrPhotos>()->Remove(photo);
}

bool TIWQelCustomFlickr::RemoveSet(std::string_view ASetID) {
  const auto* set = FindSetByID(ASetID);
  return set && PerformPostURL("flickr.photosets.delete", {"photoset_id=" + set->ID}) && Sets.Remove(set);
}

std::string TIWQelCustomFlickr::SendPhoto(const TAddress& Address, const TStrings& Fields,
                                          const std::string& FileName) {
  RequestParams.Clear();
  SetValues(RequestParams, Fields);
  TMultipart parts;
  // The form parts are made before the OAuth lines join RequestParams, because those lines go into
  // the header and not into the body.
  for (const auto& field : RequestParams) parts.Field(TStrings::NameOf(field), TStrings::ValueOf(field));
  // The signature now covers the text fields and the OAuth lines. The image is added to the parts
  // alone and so stays outside it.
  RequestParams.AddStrings(OAuthParams(App.Key(), FToken_Access));
  const auto answer = SendFile(Address, {OAuthHeader(SignRequestParams("POST", Address, FToken_Access_Secret))},
                               FileName, hcPostMultiPart, parts.File("photo", FileName));
  const auto response = TXMLElement::Parse(answer.Body);
  // This service answers in XML: a photoid element with the text 123 gives "123". Both callers
  // take the empty text as a refusal.
  return answer.Ok() && response.Attribute("stat") != "fail" ? response["photoid"].Text() : "";
}

TFlickrPhoto* TIWQelCustomFlickr::UploadPhotoToStream(const std::string& AFileName, const std::string& ATitle,
                                                      const std::string& ADescription) {
  // A handler that cancels ends the upload here: nothing is sent, and the event after the upload
  // is not raised.
  if (!DoBeforeAddPhoto(AFileName)) return nullptr;
  const auto id = SendPhoto(UploadBase("upload/"), {"title=" + ATitle, "description=" + ADescription}, AFileName);
  auto* photo = id.empty() ? nullptr : &PhotoStream.Add();
  if (photo) {
    photo->ID = id;
    // SendPhoto leaves out an empty title, so the local one is made from the file's name:
    // photos/Sunset.jpg gives Sunset.
    photo->Title = ATitle.empty() ? WithoutExtension(ExtractFileName(AFileName)) : ATitle;
    photo->Description = ADescription;
  }
  // Raised after a failed upload too, then with nullptr. On success the handler sees the photo
  // with its fields already filled.
  DoAfterAddPhoto(AFileName, photo);
  return photo;
}

bool TIWQelCustomFlickr::ReplacePhoto(const std::string& AFileName, const std::string& PhotoID) {
  return !SendPhoto(UploadBase("replace/"), {"photo_id=" + PhotoID}, AFileName).empty();
}

// The two texts are copies, since they may belong to one of the sets that are read anew.
// NOLINTBEGIN(performance-unnecessary-value-param)
TFlickrSet* TIWQelCustomFlickr::AddPhotoToSet(const std::string& AFileName, std::string ATitle,
                                              std::string ADescription) {
  // NOLINTEND(performance-unnecessary-value-param)
  auto* photo = UploadPhotoToStream(AFileName);
  if (!GetSets()) return nullptr;  // the set may well be there, and must not be created a second time
  auto* set = FindSetByTitle(ATitle);
  // The new set takes the uploaded photo as its cover, which also puts it into the set, so no
  // AddPhoto follows. Without a photo there is nothing to create a set from.
  if (!set) return photo ? CreateSet(ATitle, ADescription, photo->ID) : nullptr;
  // `photo` outlives the reading of Sets because it belongs to PhotoStream. If the upload failed
  // it is null, and AddPhoto then sends nothing. The set is given whatever AddPhoto results in.
  set->AddPhoto(photo);
  return set;
}

TFlickrSet* TIWQelCustomFlickr::AddFolderToSet(const std::string& AFolder, const std::string& ATitle,
                                               const std::string& ADescription) {
  const auto files = FilesMatching(AFolder);
  auto* set = files.empty() ? nullptr : AddPhotoToSet(files[0], ATitle, ADescription);
  // The first file has found or created the set, so the others need no new search, and Sets is not
  // read again, which would end `set`. With three files the loop uploads those at 1 and 2. It also
  // runs when the first upload failed but the set was there.
  for (std::size_t i = 1; set && i < files.size(); ++i) set->AddAndUploadPhoto(files[i]);
  return set;
}

bool TIWQelCustomFlickr::DownloadPhoto(const std::string& ATargetFile, const std::string& APhotoURL) {
  return DownloadFile(WholeAddress(APhotoURL), {}, ATargetFile);
}

TFlickrPhoto* TIWQelCustomFlickr::FindPhotoInSetByID(std::string_view ID) { return FindPhotoIn(Sets, ID); }

TFlickrPhoto* TIWQelCustomFlickr::FindPhotoInGalleryByID(std::string_view ID) { return FindPhotoIn(Galleries, ID); }

TFlickrPhoto* TIWQelCustomFlickr::FindPhotoByID(std::string_view ID) {
  auto* photo = FindPhotoInStreamByID(ID);
  if (!photo) photo = FindPhotoInSetByID(ID);
  return photo ? photo : FindPhotoInGalleryByID(ID);
}

}  // namespace kalvern::flickr
