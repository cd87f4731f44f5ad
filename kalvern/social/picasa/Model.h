#pragma once

#include "kalvern/core/wire/KeptSource.h"
#include "kalvern/platform/classes/Collection.h"
#include "kalvern/platform/classes/DateTime.h"
#include "kalvern/platform/classes/StringList.h"
#include "kalvern/platform/formats/Json.h"

// Each FromJSON keeps what the entry lacks. Times are in UTC.
namespace kalvern::picasa {

class TIWQelCustomPicasa;

// clang-format off
/// The longest side of an image, in pixels.
enum class TPicasaPhotoSize {
  ps32, ps48, ps64, ps72, ps104, ps144, ps150, ps160, ps94, ps110, ps128, ps200, ps220, ps288, ps320, ps400, ps512,
  ps576, ps640, ps720, ps800, ps912, ps1024, ps1152, ps1280, ps1440, ps1600, psOriginal
};
// clang-format on
using enum TPicasaPhotoSize;

/// A photo with this latitude or longitude has no position.
inline constexpr double NoPosition = -1.0;

struct TPicasaUser {
  std::string ID, NickName, FullName;

  void FromJSON(const TJSONObject& jo);
};

class TPicasaComment : public TCollectionItem {
 public:
  std::string ID, Title, Text;
  TDateTime PublishDate;
  TPicasaUser Author;

  void FromJSON(const TJSONObject& jo);
  void Assign(const TPicasaComment& Source) { *this = Source; }
  std::string GetDisplayName() const override { return TextOrIndex(Title); }
};
using TPicasaComments = TCollection<TPicasaComment>;

class TPicasaPhoto : public TCollectionItem {
 public:
  /// FileName is the photo's title at the service.
  std::string ID, AlbumID, FileName, Summary, ImageURL, ThumbnailURL;
  TDateTime Updated;
  TStringList Tags;
  double Latitude = NoPosition, Longitude = NoPosition;
  TPicasaUser Author;
  /// Filled by the component's GetComments.
  TPicasaComments Comments;

  void FromJSON(const TJSONObject& jo);
  /// Copies all but AlbumID, Tags, ThumbnailURL, Updated and Author.
  void Assign(const TPicasaPhoto& Source);
  std::string GetDisplayName() const override { return TextOrIndex(FileName); }

 private:
  friend class TIWQelCustomPicasa;

  /// The entry as read, with the sizes, the camera's data and the links that its write-back keeps.
  TKeptXML FSource;
};
using TPicasaPhotos = TCollection<TPicasaPhoto>;

class TPicasaAlbum : public TCollectionItem {
 public:
  std::string ID, Title, Summary, ImageURL;
  TDateTime Updated;
  TPicasaPhotos Photos{this};
  /// The size for which GetPhotos asks.
  TPicasaPhotoSize MaxPhotoSize = psOriginal;

  /// Replaces and gives Photos, which ends up empty when Picasa refuses. An album of no component sends nothing.
  TPicasaPhotos& GetPhotos(const std::string& UserID = {});

  void FromJSON(const TJSONObject& jo);
  /// Copies all but MaxPhotoSize, and of each photo what its Assign copies.
  void Assign(const TPicasaAlbum& Source);
  std::string GetDisplayName() const override { return TextOrIndex(Summary); }

 private:
  friend class TIWQelCustomPicasa;

  /// The entry as read, with the access, the place and the links that its write-back keeps.
  TKeptXML FSource;
};
using TPicasaAlbums = TCollection<TPicasaAlbum>;

}  // namespace kalvern::picasa
