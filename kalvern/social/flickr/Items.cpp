// The requests that photos, sets and galleries make through their component.
#include "kalvern/core/photos/PhotoFiles.h"
#include "kalvern/core/wire/MemberReader.h"
#include "kalvern/platform/system/PrivateFiles.h"
#include "kalvern/social/flickr/VOVizodCustomFlickr.h"

namespace kalvern::flickr {
namespace {

// The overload chooses the parameter that names the item, which lets Get, GetList and Post serve
// several types: a photo with the ID 12 gives photo_id=12, a set with that ID gives
// photoset_id=12.
std::string Naming(const TFlickrPhoto& photo) { return "photo_id=" + photo.ID; }
std::string Naming(const TFlickrSet& set) { return "photoset_id=" + set.ID; }
std::string Naming(const TFlickrGallery& gallery) { return "gallery_id=" + gallery.ID; }

// Gives null for an item that stands under no component, so each caller tests the result before
// use.
TIWQelCustomFlickr* FlickrOf(const TObject& item) { return item.FindOwner<TIWQelCustomFlickr>(); }

TJSONValue Get(const auto& item, std::string_view method) {
  auto* flickr = FlickrOf(item);
  // A missing component, an empty ID and a refusal all end as an absent value, so callers need
  // only ask IsObject().
  return flickr && !item.ID.empty() ? flickr->PerformGetURL(method, {Naming(item)}) : TJSONValue();
}

// The list is emptied before the request, so after a refusal it is empty and never shows old
// entries. The result tells whether an answer came, not whether it held anything: an answer
// without entries gives true and an empty list.
template <class TFill = decltype(ByFromJSON)>
bool GetList(const auto& item, std::string_view method, TMemberPath path, auto& list, const TFill& fill = ByFromJSON) {
  list.Clear();
  const auto answer = Get(item, method);
  MemberReader(answer).List(path, list, fill);
  return answer.IsObject();
}

// Puts the item's own identifier before `more`, so callers pass only what the method needs
// besides: adding photo 12 to set 7 sends photoset_id=7 and photo_id=12.
TJSONValue Post(const auto& item, std::string_view method, const TStrings& more) {
  TStringList parameters{Naming(item)};
  parameters.AddStrings(more);
  auto* flickr = FlickrOf(item);
  return flickr ? flickr->PerformPostURL(method, parameters) : TJSONValue();
}

/// An empty value is not sent, and so would leave the old text at Flickr.
std::string OrBlank(const std::string& text) { return text.empty() ? " " : text; }

std::string LocalName(const TFlickrPhoto& photo) { return PlainFileName(photo.Title, ".jpg", photo.ID); }

void DownloadAll(TFlickrPhotos& photos, const std::string& path) {
  TDownloadFolder folder(path);
  // The position goes along with the name, since two photos can share a title. A photo whose sizes
  // are not yet read costs one more request here, and a failed download does not stop the loop.
  for (int i = 0; i < photos.Count(); ++i) photos[i].DownloadLargest(folder.PathFor(LocalName(photos[i]), i));
}

TJSONValue Include(const TFlickrSet& set, const std::string& photoID) {
  return Post(set, "flickr.photosets.addPhoto", {"photo_id=" + photoID});
}

// The whole answer is given, not just success, because the gallery's AddPhoto reads the new
// photo's fields from it.
TJSONValue Include(const TFlickrGallery& gallery, const std::string& photoID) {
  return Post(gallery, "flickr.galleries.addPhoto", {"photo_id=" + photoID});
}

}  // namespace

bool TFlickrPhoto::GetSizes() { return GetList(*this, "flickr.photos.getSizes", {"sizes", "size"}, Sizes); }

// The tags are part of the same answer that GetInfo reads, so calling both makes two requests.
bool TFlickrPhoto::GetTags() { return GetList(*this, "flickr.photos.getInfo", {"photo", "tags", "tag"}, Tags); }

bool TFlickrPhoto::GetComments() {
  return GetList(*this, "flickr.photos.comments.getList", {"comments", "comment"}, Comments);
}

bool TFlickrPhoto::GetInfo() {
  const auto answer = Get(*this, "flickr.photos.getInfo");
  // Each text sits one level down: a title object whose _content is "Sunset" gives the Title
  // "Sunset".
  MemberReader(answer["photo"])
      .Keeping()
      .Read({"title", "_content"}, Title)
      .Read({"description", "_content"}, Description);
  return answer.IsObject();
}

bool TFlickrPhoto::GetGeoLocation() {
  const auto answer = Get(*this, "flickr.photos.geo.getLocation");
  // Without a location object both coordinates stay as they were. The result depends on the answer
  // alone, so true does not prove that a position was read.
  if (const auto& location = answer["photo"]["location"]; location.IsObject()) {
    MemberReader(location).Keeping().Strict().Read("latitude", Latitude).Read("longitude", Longitude);
  }
  return answer.IsObject();
}

bool TFlickrPhoto::SetGeoLocation() {
  return Post(*this, "flickr.photos.geo.setLocation", {"lat=" + FloatToStr(Latitude), "lon=" + FloatToStr(Longitude)})
      .IsObject();
}

// Both texts are sent each time, and an empty one blanks the text at Flickr. To change just one of
// them, call GetInfo first so that the other holds its present value.
bool TFlickrPhoto::SetMeta() {
  return Post(*this, "flickr.photos.setMeta", {"title=" + OrBlank(Title), "description=" + OrBlank(Description)})
      .IsObject();
}

// Flickr replaces the photo's whole set of tags with these, so Tags must also hold the ones to
// keep. The values sea and sunset are sent as "sea sunset".
bool TFlickrPhoto::SetTags() {
  TStringList values;
  for (const auto& tag : Tags) values.Add(tag.Value);
  return Post(*this, "flickr.photos.setTags", {"tags=" + Join(values, " ")}).IsObject();
}

// Asks Flickr only while Sizes is empty. The count is tested again after GetSizes because that
// gives true for an answer without sizes, and the callers index the first and last entry
// unchecked.
bool TFlickrPhoto::HasSizes() { return Sizes.Count() > 0 || (GetSizes() && Sizes.Count() > 0); }

std::string TFlickrPhoto::URLSmallest() { return HasSizes() ? Sizes[0].DownloadURL : ""; }

std::string TFlickrPhoto::URLLargest() { return HasSizes() ? Sizes[Sizes.Count() - 1].DownloadURL : ""; }

bool TFlickrPhoto::DownloadSmallest(const std::string& ATargetFile) {
  return HasSizes() && DownloadSize(Sizes[0], ATargetFile);
}

bool TFlickrPhoto::DownloadLargest(const std::string& ATargetFile) {
  return HasSizes() && DownloadSize(Sizes[Sizes.Count() - 1], ATargetFile);
}

bool TFlickrPhoto::Download(std::string_view ASize, const std::string& ATargetFile) {
  const auto* size = FindSizeByLabel(ASize);
  return size && DownloadSize(*size, ATargetFile);
}

bool TFlickrPhoto::DownloadSize(const TFlickrSize& size, const std::string& targetFile) {
  return DownloadPhoto(size.DownloadURL, targetFile.empty() ? LocalName(*this) : targetFile);
}

bool TFlickrPhoto::DownloadPhoto(const std::string& URL, const std::string& FileName) {
  auto* flickr = FlickrOf(*this);
  return flickr && flickr->DownloadWithEvents(*this, WholeAddress(URL), FileName);
}

bool TFlickrSet::GetPhotos() {
  // A photo has no FromJSON, since each kind of list describes its photos differently, so the
  // reader that fits is passed here.
  return GetList(*this, "flickr.photosets.getPhotos", {"photoset", "photo"}, Photos, ReadSetPhoto);
}

bool TFlickrSet::GetComments() {
  return GetList(*this, "flickr.photosets.comments.getList", {"comments", "comment"}, Comments);
}

bool TFlickrSet::SetMeta() {
  return Post(*this, "flickr.photosets.editMeta", {"title=" + Title, "description=" + OrBlank(Description)}).IsObject();
}

bool TFlickrSet::SetPrimaryPhoto() {
  return Post(*this, "flickr.photosets.setPrimaryPhoto", {"photo_id=" + Primary}).IsObject();
}

TFlickrPhoto* TFlickrSet::AddPhoto(const std::string& APhotoID, bool ACreate) {
  // The request comes first, so Photos grows only after Flickr has agreed. The new entry holds
  // nothing but its ID. Without `ACreate` the result is nullptr after a success as well, so it
  // cannot tell a refusal.
  if (!Include(*this, APhotoID) || !ACreate) return nullptr;
  auto& photo = Photos.Add();
  photo.ID = APhotoID;
  return &photo;
}

TFlickrPhoto* TFlickrSet::AddPhoto(TFlickrPhoto* APhoto) {
  return APhoto && Include(*this, APhoto->ID) ? APhoto : nullptr;
}

TFlickrPhoto* TFlickrSet::AddAndUploadPhoto(const std::string& AFileName, const std::string& ATitle,
                                            const std::string& ADescription) {
  auto* flickr = FlickrOf(*this);
  // A success leaves two objects for one photo: this one in PhotoStream, with its title and
  // description, and the one that AddPhoto creates in Photos, which is given. If Flickr takes the
  // upload but refuses the set, the result is nullptr although the photo is in the stream.
  const auto* photo = flickr ? flickr->UploadPhotoToStream(AFileName, ATitle, ADescription) : nullptr;
  return photo ? AddPhoto(photo->ID, true) : nullptr;
}

void TFlickrSet::AddFolder(const std::string& AFolder) {
  // The results are ignored, so a file that fails does not keep the later ones from being
  // uploaded.
  for (const auto& file : FilesMatching(AFolder)) AddAndUploadPhoto(file);
}

bool TFlickrSet::RemovePhoto(const std::string& APhotoID) {
  // Photos is touched only after Flickr has agreed, so a refusal leaves the local list as it was.
  return Post(*this, "flickr.photosets.removePhoto", {"photo_id=" + APhotoID}) && Photos.Remove(FindPhoto(APhotoID));
}

void TFlickrSet::DownloadToFolder(const std::string& AFolder) { DownloadAll(Photos, AFolder); }

bool TFlickrGallery::GetPhotos() {
  return GetList(*this, "flickr.galleries.getPhotos", {"photos", "photo"}, Photos, ReadGalleryPhoto);
}

TFlickrPhoto* TFlickrGallery::AddPhoto(const std::string& APhotoID, bool ACreate) {
  const auto answer = Include(*this, APhotoID);
  // The request has been made by now in either case; `ACreate` decides only whether the answer
  // becomes an entry of Photos. That entry gets its ID, owner and secret from the answer, where a
  // set's new entry gets just the ID.
  if (!ACreate || !answer["photo"].IsObject()) return nullptr;
  auto& photo = Photos.Add();
  ReadGalleryPhoto(photo, answer["photo"]);
  return &photo;
}

TFlickrPhoto* TFlickrGallery::AddPhoto(TFlickrPhoto* APhoto) {
  return APhoto && Include(*this, APhoto->ID) ? APhoto : nullptr;
}

void TFlickrGallery::DownloadToFolder(const std::string& AFolder) { DownloadAll(Photos, AFolder); }

}  // namespace kalvern::flickr
