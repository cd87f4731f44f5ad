#pragma once

#include <cstdint>
#include <memory>

#include "kalvern/platform/classes/Collection.h"
#include "kalvern/platform/classes/DateTime.h"
#include "kalvern/platform/formats/Json.h"

namespace kalvern::twitter {

struct TTWitterStatus;

/// What Twitter tells of a user, but for the latest tweet. Times are in UTC.
struct TTwitterUser {
  std::uint64_t ID = 0;
  std::string ScreenName, Name, Description, Location, ImageURL, URL, TimeZone;
  TDateTime CreatedAt;
  int StatusCount = 0, FollowersCount = 0, FriendsCount = 0, ListedCount = 0;
  /// No answer fills it.
  int FavoritesCount = 0;
  bool IsProtected = false, GeoEnabled = false;
};

/// A user. A reference profile, as the author of a tweet is, has no Status; assigning to a profile never changes which
/// of the two kinds it is.
struct TTwitterProfile : TTwitterUser {
  explicit TTwitterProfile(bool Reference = false);
  TTwitterProfile(const TTwitterProfile& other);
  TTwitterProfile& operator=(const TTwitterProfile& other);
  ~TTwitterProfile();

  /// The user's latest tweet.
  std::unique_ptr<TTWitterStatus> Status;

  void FromJSON(const TJSONObject& jo);
  /// Copies the user, and of Status what its Assign copies.
  void Assign(const TTwitterProfile& Source);
};

class TProfileList : public TCollection<TTwitterProfile> {
 public:
  /// The first profile with that identifier, given as a number or as its decimal text; or nullptr.
  TTwitterProfile* Find(std::uint64_t ID) { return FindBy(&TTwitterProfile::ID, ID); }
  TTwitterProfile* Find(std::string_view ID);
};

struct TTWitterCoordinate {
  double Longitude = 0, Latitude = 0;
};

/// A tweet.
struct TTWitterStatus {
  TTwitterProfile User{true};
  std::uint64_t ID = 0;
  std::string Text, Source;
  /// In UTC.
  TDateTime CreatedAt;
  /// The user and the tweet that this one answers.
  std::uint64_t InReplyToID = 0, InReplyToStatusID = 0;
  std::string InReplyToScreenName;
  bool Favorited = false;
  int Retweets = 0, Favorites = 0;
  TTWitterCoordinate GeoCoordinate;
  /// The address of the last attached picture.
  std::string MediaURL;

  void FromJSON(const TJSONObject& jo);
  /// Copies all but User, Retweets, Favorites and GeoCoordinate.
  void Assign(const TTWitterStatus& Other) { AssignExcept(*this, Other, User, Retweets, Favorites, GeoCoordinate); }
};

using TStatusList = TCollection<TTWitterStatus>;

/// The timelines.
enum class TTwitterStatuses { twHome, twMentions, twUser };
using enum TTwitterStatuses;

/// For each kind of request, how many the service allows in a period and how many of them are left.
struct TTwitterAppRateLimit {
  int UserProfileBannerLimit = 0, UserProfileBannerRemaining = 0;
  int UserProfileSearchLimit = 0, UserProfileSearchRemaining = 0;
  int UserProfileLookupLimit = 0, UserProfileLookupRemaining = 0;
  int UserSearchLimit = 0, UserSearchRemaining = 0;
  int StatusesShowLimit = 0, StatusesShowRemaining = 0;
  int StatusesLookupLimit = 0, StatusesLookupRemaining = 0;
  int StatusesHomeTimeLineLimit = 0, StatusesHomeTimeLineRemaining = 0;
  int StatusesUserTimeLineLimit = 0, StatusesUserTimeLineRemaining = 0;
  int StatusesRetweetsLimit = 0, StatusesRetweetsRemaining = 0;

  /// A pair that `jo` does not tell of keeps its values.
  void FromJSON(const TJSONObject& jo);
};

}  // namespace kalvern::twitter
