#pragma once

#include "kalvern/core/google/VOVizodGoogleIW.h"
#include "kalvern/core/photos/MediaEvents.h"
#include "kalvern/social/picasa/Model.h"

namespace kalvern::picasa {

using TOnBeforeAddPhotoEvent = TBeforeAddEvent;
using TOnAfterAddPhotoEvent = TAfterAddEvent<TPicasaPhoto>;
using TOnBeforeDownloadPhotoEvent = TBeforeDownloadEvent<TPicasaPhoto>;
using TOnAfterDownloadPhotoEvent = TAfterDownloadEvent<TPicasaPhoto>;

/// The albums and photos of Picasa Web Albums. An empty user identifier means the user who is signed in. A read
/// replaces its list, which ends up empty when Picasa refuses. Each call that Picasa answers sets LastError: 0, or
/// heInvalidAnswer when Picasa refused or the answer is not Picasa's, with its reason and message in LastErrorDetail,
/// as in "HTTP 403 rateLimitExceeded: Rate Limit Exceeded" or "HTTP 401: Token invalid - ...".
class TIWQelCustomPicasa : public TPhotoService<TCloudGoogleIW, TPicasaPhoto> {
 public:
  explicit TIWQelCustomPicasa(TComponent* AOwner = nullptr);

  /// Free for the application.
  std::string UserID, UserName;
  TPicasaAlbums Albums{this};
  TPicasaPhotos SearchResults;

  bool TestTokens() override;
  using TCloudGoogleIW::AccessTokenLifeTime;

  /// Reads Albums, and so frees all their photos. True when the feed has entries.
  bool GetAlbums(const std::string& AUserID = {});
  /// The first of Albums with exactly that title, or nullptr.
  TPicasaAlbum* FindAlbumByTitle(std::string_view AlbumTitle) {
    return Albums.FindBy(&TPicasaAlbum::Title, AlbumTitle);
  }
  /// Reads everybody's public photos into SearchResults and gives their count. Pages count from 0; with a negative
  /// `PageSize` Picasa chooses.
  int SearchPhotos(const std::string& Keywords, bool& MoreResults, int Page = 0, int PageSize = -1);
  /// Reads and gives Photo.Comments.
  TPicasaComments& GetComments(TPicasaPhoto& Photo);

  /// Creates the album from its Title and Summary and reads Picasa's copy back. A refusal leaves it without an ID.
  void CreateAlbum(TPicasaAlbum& Album);
  /// True when Picasa agrees. The object stays in its list.
  bool DeleteAlbum(const TPicasaAlbum& Album);
  bool DeletePhoto(const TPicasaPhoto& Photo);
  /// Sends title, summary, tags and position; true when Picasa agrees.
  bool UpdatePhoto(const TPicasaPhoto& Photo);

  /// The new photo, which Album.Photos owns; nullptr when the upload was cancelled or failed. Its title is `FileName`
  /// as given, with its folders. `Tags` is a comma text.
  TPicasaPhoto* UploadPhoto(TPicasaAlbum& Album, const std::string& FileName, const std::string& Summary = {},
                            const std::string& Tags = {}, double Latitude = NoPosition, double Longitude = NoPosition);
  /// Uploads every file of the folder, which is `Folder` up to its last "/", into the album of Albums with that title,
  /// or into a new one. Gives the album; nullptr when there is no file or the album could not be created.
  TPicasaAlbum* AddFolderToAlbum(const std::string& Folder, const std::string& Title, const std::string& Summary = {});

  /// An empty `TargetFile` means the photo's own name in the current folder. False when cancelled or refused.
  bool DownloadPhoto(const std::string& TargetFile, TPicasaPhoto& Photo);
  /// Creates the folder and downloads the photos, each into a file of its own.
  void DownloadToFolder(const std::string& Folder, TPicasaPhotos& Photos);
  void DownloadToFolder(const std::string& Folder, TPicasaAlbum& Album) { DownloadToFolder(Folder, Album.Photos); }

 protected:
  int GetVersionNr() const override { return MakeVersion(1, 0, 1, 1); }
  /// Sends title and summary; true when Picasa agrees.
  bool UpdateAlbum(const TPicasaAlbum& Album);

  /// The Atom entries of the writes.
  static TXMLText GetAlbumData(const TPicasaAlbum& Album);
  static TXMLText GetPhotoData(const std::string& Title, const std::string& Summary, const TStrings& Tags,
                               double Latitude, double Longitude);

 private:
  friend class TPicasaAlbum;

  /// Replaces `List` by the entries of the feed at `Address`, and gives the feed.
  TJSONObject ReadFeed(const TAddress& Address, auto& List);
  TAddress FeedOf(const std::string& User) const;
  TCoreCloudHeaders AtomHeaders(bool Updating) const;
  bool Update(TAddress Address, const TXMLText& Entry);
  bool Delete(TAddress Address);
};

}  // namespace kalvern::picasa
