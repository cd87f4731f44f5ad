#pragma once

#include "kalvern/core/VOVizodBaseIW.h"
#include "kalvern/core/photos/MediaEvents.h"
#include "kalvern/social/flickr/Model.h"

namespace kalvern::flickr {

using TOnBeforeAddPhotoEvent = TBeforeAddEvent;
using TOnAfterAddPhotoEvent = TAfterAddEvent<TFlickrPhoto>;
using TOnBeforeDownloadPhotoEvent = TBeforeDownloadEvent<TFlickrPhoto>;
using TOnAfterDownloadPhotoEvent = TAfterDownloadEvent<TFlickrPhoto>;

/// Flickr's photo stream, sets and galleries. A refusal gives false or nullptr. A photo, set or gallery that is given
/// belongs to one of the three lists, and lives until that list is read again.
class TIWQelCustomFlickr : public TPhotoService<TCloudBaseIW, TFlickrPhoto> {
 public:
  explicit TIWQelCustomFlickr(TComponent* AOwner = nullptr);

  /// Who is signed in, once GetAccountInfo or a successful Connect has asked.
  std::string UserID, UserName;
  /// From the latest login's callback.
  std::string Verifier;
  TFlickrPhotos PhotoStream{this};
  TFlickrSets Sets{this};
  TFlickrGalleries Galleries{this};

  /// Calls any method, such as "flickr.photos.search", with name=value lines; empty values are left out. Gives the
  /// answer, which is absent unless its "stat" is "ok".
  TJSONValue PerformGetURL(std::string_view AMethod, const TStrings& AParameters = {});
  TJSONValue PerformPostURL(std::string_view AMethod, const TStrings& AParameters = {});
  /// The body of the latest answer to such a call, which every operation but the transfers makes: it tells why.
  const std::string& LastRequestData() const { return FLastRequestData; }

  /// Reads UserID and UserName.
  bool GetAccountInfo();
  bool TestTokens() override { return GetAccountInfo(); }
  /// Does nothing: LoginResponse completes the login.
  void ProceedDoAuth() {}

  /// Each empties its list and reads the first page. An empty `AUserID` means UserID.
  bool GetGalleries(const std::string& AUserID = {});
  bool GetSets(const std::string& AUserID = {});
  bool GetPhotoStream(const std::string& AUserID = {});
  /// The same for one page, counted from 1. `APerPage` outside 0 to 500 means 100. A refusal leaves the two totals.
  bool GetPhotoStreamEx(const std::string& AUserID, int APage, int APerPage, int& APages, int& ATotalPhotos);

  /// Each creates at Flickr and appends to its list. A set needs a first photo, which becomes its cover.
  TFlickrGallery* CreateGallery(const std::string& ATitle, const std::string& ADescription = {});
  TFlickrSet* CreateSet(const std::string& ATitle, const std::string& ADescription, const std::string& APrimaryPhotoID);
  /// Each deletes at Flickr and frees the object. What none of the lists holds gives false without a request.
  bool RemovePhoto(std::string_view APhotoID);
  bool RemoveSet(std::string_view ASetID);

  /// The new photo of PhotoStream, titled after its file when `ATitle` is empty; nullptr also when cancelled.
  TFlickrPhoto* UploadPhotoToStream(const std::string& AFileName, const std::string& ATitle = {},
                                    const std::string& ADescription = {});
  /// Replaces the image of a photo; raises no event and changes no list.
  bool ReplacePhoto(const std::string& AFileName, const std::string& PhotoID);
  /// Uploads, reads Sets anew, and puts the photo into the set with that title, or into a new one. A set that was
  /// there is given even when the upload failed. When Flickr refuses to list the sets, the photo stays in the stream.
  TFlickrSet* AddPhotoToSet(const std::string& AFileName, std::string ATitle, std::string ADescription = {});
  /// The same for every file of a mask such as "photos/*.jpg". Stops when the first file gives no set.
  TFlickrSet* AddFolderToSet(const std::string& AFolder, const std::string& ATitle,
                             const std::string& ADescription = {});
  /// Raises neither download event. A refusal leaves the file as it was.
  bool DownloadPhoto(const std::string& ATargetFile, const std::string& APhotoURL);

  /// Each gives the first exact match among what has been read, or nullptr.
  TFlickrGallery* FindGalleryByID(std::string_view ID) { return Galleries.Find(ID); }
  TFlickrGallery* FindGalleryByTitle(std::string_view Title) { return Galleries.FindBy(&TFlickrGallery::Title, Title); }
  TFlickrGallery* FindGalleryByDescription(std::string_view Text) {
    return Galleries.FindBy(&TFlickrGallery::Description, Text);
  }
  TFlickrSet* FindSetByID(std::string_view ID) { return Sets.Find(ID); }
  TFlickrSet* FindSetByTitle(std::string_view Title) { return Sets.FindBy(&TFlickrSet::Title, Title); }
  TFlickrSet* FindSetByDescription(std::string_view Text) { return Sets.FindBy(&TFlickrSet::Description, Text); }
  TFlickrPhoto* FindPhotoInStreamByID(std::string_view ID) { return PhotoStream.Find(ID); }
  TFlickrPhoto* FindPhotoInSetByID(std::string_view ID);
  TFlickrPhoto* FindPhotoInGalleryByID(std::string_view ID);
  /// Looks in the stream, then in the sets, then in the galleries.
  TFlickrPhoto* FindPhotoByID(std::string_view ID);

 protected:
  int GetVersionNr() const override { return MakeVersion(1, 0, 2, 1); }

 private:
  friend class TFlickrPhoto;

  TJSONValue Perform(bool Writes, std::string_view Method, const TStrings& Parameters);
  /// Empties `List` and calls a method about one user.
  TJSONValue ListOfUser(auto& List, std::string_view Method, const std::string& User, const TStrings& More = {});
  /// The identifier of the photo that Flickr stored, or the empty text.
  std::string SendPhoto(const TAddress& Address, const TStrings& Fields, const std::string& FileName);

  std::string FLastRequestData;
};

}  // namespace kalvern::flickr
