#pragma once

#include <optional>

#include "kalvern/platform/classes/Collection.h"
#include "kalvern/platform/classes/DateTime.h"
#include "kalvern/platform/formats/Json.h"

// Every FromJSON reads in place: what the object lacks stays as it was. A number or a time stamp that is none throws
// EConvertError. Times are in UTC.
namespace kalvern::foursquare {

enum class TFourSquareGender { fgMale, fgFemale, fgUndefined };
enum class TFourSquareIsOpen { fiOpen, fiClosed, fiUnknown };
/// The length of one edge of an image. `fsOriginal` for either edge asks for the image unscaled.
enum class TFourSquareSize { fsOriginal, fs36px, fs100px, fs300px, fs500px };
enum class TFourSquareSort { ftRecent, ftPopular, ftFriends };
enum class TFourSquareSpecial { fpMayor, fpCount, fpFrequency, fpRegular, fpFriends, fpSwarm, fpFlash, fpOther };
using enum TFourSquareGender;
using enum TFourSquareIsOpen;
using enum TFourSquareSize;
using enum TFourSquareSort;
using enum TFourSquareSpecial;

struct TFourSquareCoordinates {
  double Latitude = 0, Longitude = 0;

  void FromJSON(const TJSONObject& jo);
};

struct TFourSquareBounds {
  TFourSquareCoordinates NorthEast, SouthWest;

  void FromJSON(const TJSONObject& jo);
};

/// What Foursquare took a place name to mean.
struct TFourSquareLocation {
  std::string Summary, CountryCode;
  TFourSquareCoordinates Center;
  TFourSquareBounds Bounds;

  void FromJSON(const TJSONObject& jo);
};

class TFourSquareCheckIn;
using TFourSquareCheckIns = TCollection<TFourSquareCheckIn>;

struct TFourSquareUserProfile {
  std::string ID, FirstName, LastName, ImageURL, HomeCity, Email, PhoneNumber, FacebookID, TwitterID, Bio;
  int FriendsCount = 0, CheckInsCount = 0;
  TFourSquareGender Gender = fgMale;
  /// Filled by GetCheckIns alone.
  TFourSquareCheckIns CheckIns;

  void FromJSON(const TJSONObject& jo);
};

class TFourSquareCategoryItem;
using TFourSquareCategories = TCollection<TFourSquareCategoryItem>;
using TFourSquareVenueCategories = TFourSquareCategories;

class TFourSquareCategoryItem : public TCollectionItem {
 public:
  std::string ID, Summary, PluralName, ShortName, IconURL;
  bool Primary = false;
  /// None for a category without sub-categories.
  std::optional<TFourSquareCategories> SubCategories;

  void FromJSON(const TJSONObject& jo);
  /// Copies all but SubCategories.
  void Assign(const TFourSquareCategoryItem& Source);
  std::string GetDisplayName() const override { return TextOrIndex(Summary); }
};

class TFourSquareTip : public TCollectionItem {
 public:
  std::string ID, Summary, ImageURL;
  TDateTime Created;
  TFourSquareUserProfile User;
  int LikesCount = 0;
  bool Liked = false;

  void FromJSON(const TJSONObject& jo, TFourSquareSize Width, TFourSquareSize Height);
  /// Copies all but User.
  void Assign(const TFourSquareTip& Source);
  std::string GetDisplayName() const override { return TextOrIndex(Summary); }
};
using TFourSquareTips = TCollection<TFourSquareTip>;

class TFourSquarePhoto : public TCollectionItem {
 public:
  std::string ID, ImageURL;
  TDateTime Created;

  void FromJSON(const TJSONObject& jo, TFourSquareSize Width, TFourSquareSize Height);
  void Assign(const TFourSquarePhoto& Source) { *this = Source; }
  std::string GetDisplayName() const override { return TextOrIndex(""); }
};
using TFourSquarePhotos = TCollection<TFourSquarePhoto>;

/// Has a tip or a photo read itself with an image of that size.
inline auto WithImageSize(TFourSquareSize Width, TFourSquareSize Height) {
  return [=](auto& item, const TJSONObject& jo) { item.FromJSON(jo, Width, Height); };
}

/// A special offer.
class TFourSquareSpecialItem : public TCollectionItem {
 public:
  std::string ID, Title, Summary, Description, FinePrint;
  TFourSquareSpecial SpecialType = fpOther;

  void FromJSON(const TJSONObject& jo);
  void Assign(const TFourSquareSpecialItem& Source) { *this = Source; }
  std::string GetDisplayName() const override { return TextOrIndex(""); }
};
using TFourSquareSpecials = TCollection<TFourSquareSpecialItem>;

struct TFourSquareTimeFrameOpen {
  std::string Time;

  void FromJSON(const TJSONObject& jo);
};
using TFourSquareTimeFrameOpens = TCollection<TFourSquareTimeFrameOpen>;

struct TFourSquareTimeFrame {
  bool IncludesToday = false;
  std::string Days;
  TFourSquareTimeFrameOpens Open;

  /// Always replaces Open.
  void FromJSON(const TJSONObject& jo);
};
using TFourSquareTimeFrames = TCollection<TFourSquareTimeFrame>;

struct TFourSquareHours {
  std::string Status;
  TFourSquareIsOpen IsOpen = fiUnknown;
  TFourSquareTimeFrames TimeFrames;

  /// Always replaces TimeFrames.
  void FromJSON(const TJSONObject& jo);
};

class TFourSquareVenue : public TCollectionItem {
 public:
  /// Summary is the venue's name, URL its page at Foursquare and Website its own.
  std::string ID, Summary, URL, Website, Phone, Address, CrossStreet, PostalCode, City, State, Country, CountryCode;
  double Latitude = 0, Longitude = 0, Rating = 0;
  int CheckInsCount = 0, UsersCount = 0, TipCount = 0, HereNowCount = 0;
  TFourSquareVenueCategories Categories{this};
  TFourSquareTips Tips{this};
  TFourSquarePhotos Photos{this};
  TFourSquareSpecials Specials{this};
  TFourSquareHours Hours;

  /// Always replaces Categories, Photos, Specials and the time frames, and never touches Tips.
  void FromJSON(const TJSONObject& jo);
  /// Copies all but Rating, the lists and Hours.
  void Assign(const TFourSquareVenue& Source);
  std::string GetDisplayName() const override { return TextOrIndex(Summary); }
};
using TFourSquareVenues = TCollection<TFourSquareVenue>;

class TFourSquareCheckIn : public TCollectionItem {
 public:
  std::string ID, Comment;
  TDateTime Created;
  TFourSquareVenue Venue;

  void FromJSON(const TJSONObject& jo);
  void Assign(const TFourSquareCheckIn& Source) { *this = Source; }
  std::string GetDisplayName() const override { return TextOrIndex(""); }
};

}  // namespace kalvern::foursquare
