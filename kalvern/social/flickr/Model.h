#pragma once

#include "kalvern/platform/classes/Collection.h"
#include "kalvern/platform/formats/Json.h"

// A method that makes a request gives false or nullptr when Flickr refuses, and when its object belongs to no
// component. A read empties its list first, and sends nothing for an object without an ID. Every `Tag` is free for the
// application.
namespace kalvern::flickr {

template <class TItem>
struct TTaggedList : TCollection<TItem> {
  using TCollection<TItem>::TCollection;

  int Tag = 0;
};

/// One rendition of a photo.
struct TFlickrSize {
  /// The label, such as "Large"; the size's web page; the image itself.
  std::string Size, URL, DownloadURL;
  int Width = 0, Height = 0;

  void FromJSON(const TJSONObject& jo);
  /// Copies all but DownloadURL.
  void Assign(const TFlickrSize& Source) { AssignExcept(*this, Source, DownloadURL); }
};
using TFlickrSizes = TTaggedList<TFlickrSize>;

struct TFlickrTag {
  std::string ID, Author, Value, Tag;

  void FromJSON(const TJSONObject& jo);
};
using TFlickrTags = TTaggedList<TFlickrTag>;

struct TFlickrComment {
  std::string ID, Author, AuthorName, DateCreate, Value, Tag;

  void FromJSON(const TJSONObject& jo);
  /// Copies all but DateCreate.
  void Assign(const TFlickrComment& Source) { AssignExcept(*this, Source, DateCreate); }
};

struct TFlickrComments : TCollection<TFlickrComment> {
  /// Free for the application.
  int Comment = 0;
};

class TFlickrPhoto : public TCollectionItem {
 public:
  /// Owner is the identifier of the user whose photo it is.
  std::string ID, Secret, Owner, Server, Title, Description;
  double Latitude = 0, Longitude = 0;
  /// From the smallest to the largest.
  TFlickrSizes Sizes;
  TFlickrTags Tags;
  TFlickrComments Comments;
  int Tag = 0;

  /// Each replaces the list of its name.
  bool GetSizes();
  bool GetTags();
  bool GetComments();
  /// Reads Title and Description.
  bool GetInfo();
  /// Reads Latitude and Longitude, if the photo has them. Throws EConvertError when one is no number.
  bool GetGeoLocation();
  /// Each sends what the photo holds: its position; its title and description; the values of its tags.
  bool SetGeoLocation();
  bool SetMeta();
  bool SetTags();

  /// The first of Sizes with that label in any letter case, or nullptr.
  TFlickrSize* FindSizeByLabel(std::string_view ASizeLabel);
  /// The image's address; empty when the photo has no sizes. These four read Sizes when it is empty.
  std::string URLSmallest();
  std::string URLLargest();
  /// An empty `ATargetFile` means the title and ".jpg" in the current folder.
  bool DownloadSmallest(const std::string& ATargetFile = {});
  bool DownloadLargest(const std::string& ATargetFile = {});
  /// The same for the size with that label among those already read.
  bool Download(std::string_view ASize, const std::string& ATargetFile = {});
  /// Every download of the photo ends here. Raises the component's two download events.
  virtual bool DownloadPhoto(const std::string& URL, const std::string& FileName);

  /// Copies ID, Owner, Secret and the three lists.
  void Assign(const TFlickrPhoto& Source);

 private:
  bool HasSizes();
  bool DownloadSize(const TFlickrSize& size, const std::string& targetFile);
};
using TFlickrPhotos = TTaggedList<TFlickrPhoto>;

/// An album of the user's own photos.
class TFlickrSet : public TCollectionItem {
 public:
  /// Primary is the identifier of the cover photo.
  std::string ID, Primary, Secret, Server, Title, Description;
  TFlickrPhotos Photos{this};
  TFlickrComments Comments;
  int Tag = 0;

  /// Each replaces the list of its name.
  bool GetPhotos();
  bool GetComments();
  /// Each sends what the set holds: its title and description; its cover photo.
  bool SetMeta();
  bool SetPrimaryPhoto();

  /// The first of Photos with that identifier, or nullptr.
  TFlickrPhoto* FindPhoto(std::string_view PhotoID) { return Photos.Find(PhotoID); }
  /// Puts a photo into the set. With `ACreate` it also joins Photos and is given; without, the result is nullptr.
  TFlickrPhoto* AddPhoto(const std::string& APhotoID, bool ACreate = true);
  /// The same, but leaves Photos as it is and gives `APhoto`.
  TFlickrPhoto* AddPhoto(TFlickrPhoto* APhoto);
  /// Uploads to the stream and then does as AddPhoto with `ACreate`.
  TFlickrPhoto* AddAndUploadPhoto(const std::string& AFileName, const std::string& ATitle = {},
                                  const std::string& ADescription = {});
  /// The same for every file of a mask such as "photos/*.jpg".
  void AddFolder(const std::string& AFolder);
  /// Takes the photo out of the set and frees it from Photos. Also false when Photos did not hold it.
  bool RemovePhoto(const std::string& APhotoID);
  /// Creates the folder and downloads the largest size of each of Photos into a file of its own.
  void DownloadToFolder(const std::string& AFolder);

  void FromJSON(const TJSONObject& jo);
  /// Copies all but Tag, and of each photo and comment what its Assign copies.
  void Assign(const TFlickrSet& Source);
};
using TFlickrSets = TTaggedList<TFlickrSet>;

/// A selection of other users' photos. Its operations are those of a set.
class TFlickrGallery : public TCollectionItem {
 public:
  std::string ID, URL, Owner, DateCreate, Title, Description;
  /// Listed without their titles, so that their files are named by their identifiers.
  TFlickrPhotos Photos{this};
  int Tag = 0;

  bool GetPhotos();
  /// With `ACreate` the result is also nullptr when Flickr's answer does not describe the photo.
  TFlickrPhoto* AddPhoto(const std::string& APhotoID, bool ACreate = true);
  TFlickrPhoto* AddPhoto(TFlickrPhoto* APhoto);
  void DownloadToFolder(const std::string& AFolder);

  void FromJSON(const TJSONObject& jo);
  /// Copies all but Photos and Tag.
  void Assign(const TFlickrGallery& Source);
};
using TFlickrGalleries = TTaggedList<TFlickrGallery>;

/// Each kind of list tells other things about its photos.
void ReadStreamPhoto(TFlickrPhoto& Photo, const TJSONObject& jo);
void ReadSetPhoto(TFlickrPhoto& Photo, const TJSONObject& jo);
void ReadGalleryPhoto(TFlickrPhoto& Photo, const TJSONObject& jo);

}  // namespace kalvern::flickr
