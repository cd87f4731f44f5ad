#pragma once

#include "kalvern/core/VOVizodBaseIW.h"
#include "kalvern/social/facebook/Model.h"

namespace kalvern::facebook {

/// A Facebook account (Graph API). A read that fails leaves its list or its object as it was; one that succeeds frees
/// what the list held. Every list but the feed is the service's first page. Each call that Facebook answers with no
/// result sets LastError to heInvalidAnswer with the status and Facebook's words, and one that it answers sets 0.
class TIWQelCustomFacebook : public TCloudBaseIW {
 public:
  explicit TIWQelCustomFacebook(TComponent* AOwner = nullptr);

  /// The signed-in user.
  TFacebookProfile Profile;
  TFacebookProfileList FriendList;
  /// How many friends the service counts, which may be more than it lists.
  int FriendsCount = 0;
  TFacebookPageList PageList;

  /// av24 by default; av10 is the unversioned address.
  TFacebookAPIVersion APIVersion() const { return FAPIVersion; }
  void SetAPIVersion(TFacebookAPIVersion Value);

  bool TestTokens() override;
  /// Also makes Facebook's home page the callback address.
  void Logout() override;

  /// Read the user with `ID` into `AProfile`, and the signed-in one into Profile.
  bool GetProfileInfo(std::string_view ID, TFacebookProfile& AProfile);
  void GetUserInfo() { GetProfileInfo("me", Profile); }
  /// Fills FriendList with identifiers and names, and FriendsCount. The empty text is the signed-in user.
  void GetFriends(std::string_view UserID = {});
  /// Fills PageList. Throws "No profile ID set. Call GetUserInfo first".
  bool GetPages();

  /// Reads posts into the profile's Feed, which an `Offset` of 0 starts afresh and any other extends; gives how many
  /// came. The service is asked for `Count` + `Offset` posts, or for its default with a `Count` of 0. `Since` is in
  /// UTC.
  int GetFeed(TFacebookProfile& AProfile, int Count = 0, int Offset = 0, TDateTime Since = {});
  /// These fill the argument's Comments or Likes; false on failure.
  bool GetComments(TFacebookFeedItem& FeedItem);
  bool GetLikes(TFacebookProfile& AProfile);
  bool GetLikes(TFacebookFeedItem& FeedItem);
  bool GetLikes(TFacebookComment& Comment);
  bool GetLikes(TFacebookPage& Page);

  /// Fills the profile's Albums; one without an ID stands for the signed-in user. False for nullptr and on failure.
  bool GetAlbums(TFacebookProfile* AProfile);
  /// Gives Profile that ID, which it keeps, and fills its Albums.
  bool GetAlbums(std::string_view ID);
  /// Fills the album's Pictures with its first 100 photos; false on failure.
  bool GetPictures(TFacebookAlbum& Album);
  /// The address of a photo's image, and of a user's picture; empty on failure.
  std::string GetImageURL(std::string_view ImageID);
  std::string GetProfilePicture(std::string_view ID, TFaceBookProfilePicture ASize = ppNormal);

  /// Post as the user, or as `Page`, and give the identifier of the new post or photo; the empty text on failure.
  /// `Image` is an address, `FileName` a local file.
  std::string Post(std::string_view Msg, std::string_view Link = {}, std::string_view Image = {},
                   const TFacebookPage* Page = nullptr);
  std::string PostImage(std::string_view Msg, const std::string& FileName, const TFacebookAlbum* Album = nullptr,
                        const TFacebookPage* Page = nullptr);
  /// These give the service's answer as text, also when it is an error; the empty text when nobody is signed in.
  std::string PostComment(std::string_view ID, std::string_view Msg);
  std::string Like(std::string_view ID);
  std::string UnLike(std::string_view ID);

 protected:
  int GetVersionNr() const override { return MakeVersion(1, 3, 1, 1); }
  /// First forgets the previous user: the profile, the friends, and the pages with their tokens.
  void DoReceivedAccessToken() override;
  const std::string& TestedToken() const override { return Token(); }

 private:
  /// The page's token, or the user's. The latter lives in FToken_Auth.
  const std::string& Token(const TFacebookPage* Page = nullptr) const { return Page ? Page->AccessToken : FToken_Auth; }
  TAnswer Read(TAddress Address);
  TAnswer Write(const TAddress& Address, const TForm& Fields = {}, const TFacebookPage* Page = nullptr);
  bool ReadLikes(auto& Liked);
  /// Each reports through LastError whether `Answer` holds what it looks for: the "data" array, which fills `List`;
  /// the text of `Member`, which it gives; JSON without an error, whose text it gives.
  bool ReadData(auto& List, const TAnswer& Answer);
  std::string Answered(const TAnswer& Answer, std::string_view Member);
  std::string Told(const TAnswer& Answer);

  TFacebookAPIVersion FAPIVersion = av24;
  TEndpoint APIBase{Hosts.Facebook.Graph};
};

}  // namespace kalvern::facebook
