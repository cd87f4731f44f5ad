#pragma once

#include "kalvern/platform/classes/Collection.h"
#include "kalvern/platform/classes/DateTime.h"
#include "kalvern/platform/classes/StringList.h"
#include "kalvern/platform/formats/Json.h"

// Times are as the service writes them, which is in UTC.
namespace kalvern::facebook {

enum class TFaceBookGender { fbMale, fbFemale };
enum class TFaceBookProfilePicture { ppSquare, ppSmall, ppNormal, ppLarge };
enum class TFacebookAPIVersion { av10, av21, av24 };
using enum TFaceBookGender;
using enum TFaceBookProfilePicture;
using enum TFacebookAPIVersion;

struct TFacebookProfile;
struct TFacebookFeedItem;
using TFacebookProfileList = TCollection<TFacebookProfile>;
using TFeed = TCollection<TFacebookFeedItem>;

/// A place, a person or a liked page.
struct TFacebookObject {
  std::string ID, Name;

  void FromJSON(const TJSONObject& jo);
};
using TFacebookObjectList = TCollection<TFacebookObject>;

struct TFacebookPicture {
  std::string ID, Caption;
  /// The image itself, and the photo's page.
  std::string ImageURL, Link;
  TDateTime CreatedTime;
  /// No answer fills these two. From is borrowed.
  TDateTime UpdatedTime;
  TFacebookProfile* From = nullptr;

  void FromJSON(const TJSONObject& jo);
};
using TFacebookPictureList = TCollection<TFacebookPicture>;

struct TFacebookAlbum {
  std::string ID, Title, Link, Description, CoverPhotoID;
  TDateTime CreatedTime, UpdatedTime;
  /// Borrowed; no answer fills it.
  TFacebookProfile* From = nullptr;
  /// Filled by GetPictures.
  TFacebookPictureList Pictures;

  void FromJSON(const TJSONObject& jo);
};
using TFacebookAlbumList = TCollection<TFacebookAlbum>;

/// A user.
struct TFacebookProfile {
  TFacebookProfile() = default;
  TFacebookProfile(const TFacebookProfile&) = default;
  TFacebookProfile(TFacebookProfile&&) = default;
  TFacebookProfile& operator=(TFacebookProfile&&) = default;
  /// By way of a copy, because either of the two may lie in the other's Feed.
  TFacebookProfile& operator=(const TFacebookProfile& other) { return *this = TFacebookProfile(other); }

  std::string ID, FullName, FirstName, LastName, MiddleName, UserName;
  std::string Link, ImageURL, Email, Website, Locale, RelationShip;
  /// As the service writes it.
  std::string BirthDay;
  /// An answer that does not say "male" gives fbFemale.
  TFaceBookGender Gender = fbMale;
  /// Hours ahead of UTC; an answer that does not say gives -1.
  double TimeZone = 0;
  bool Verified = false;
  TDateTime UpdatedTime;
  TFacebookObject HomeTown, Location, SignificantOther;
  /// Filled by GetLikes, GetAlbums and GetFeed.
  TFacebookObjectList Likes;
  TFacebookAlbumList Albums;
  TFeed Feed;

  void FromJSON(const TJSONObject& jo);
};

struct TFacebookComment {
  std::string ID, Text;
  TFacebookProfile User;
  /// Whether the signed-in user likes it.
  bool UserLikes = false;
  TDateTime CreatedTime;
  /// Filled by GetLikes.
  TFacebookProfileList Likes;

  void FromJSON(const TJSONObject& jo);
};
using TFacebookCommentList = TCollection<TFacebookComment>;

/// A post.
struct TFacebookFeedItem {
  std::string ID, Text, Story, ObjectID;
  /// Of what the post shares; Summary is its title.
  std::string Link, ImageURL, Summary, Caption, Description;
  TDateTime CreatedTime, UpdatedTime;
  /// The author.
  TFacebookProfile User;
  TFacebookProfileList Likes, ToUsers;
  TFacebookCommentList Comments;

  void FromJSON(const TJSONObject& jo);
  /// Copies Text and ID alone.
  void Assign(const TFacebookFeedItem& Source) {
    Text = Source.Text;
    ID = Source.ID;
  }
};

/// A page that the user manages.
struct TFacebookPage {
  /// Summary is the page's name.
  std::string ID, Summary, Category;
  /// Lets its holder act as the page.
  std::string AccessToken;
  TStringList Permissions;
  /// Filled by GetLikes.
  int Likes = 0;

  void FromJSON(const TJSONObject& jo);
};
using TFacebookPageList = TCollection<TFacebookPage>;

}  // namespace kalvern::facebook
