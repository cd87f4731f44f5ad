#include "kalvern/social/foursquare/Model.h"

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::foursquare {
namespace {

constexpr TEnumText<TFourSquareGender> Genders[] = {{fgMale, "male"}, {fgFemale, "female"}};
constexpr TEnumText<TFourSquareSize> Edges[] = {{fs36px, "36"}, {fs100px, "100"}, {fs300px, "300"}, {fs500px, "500"}};
constexpr TEnumText<TFourSquareSpecial> SpecialTypes[] = {
    {fpMayor, "mayor"},     {fpCount, "count"}, {fpFrequency, "frequency"}, {fpRegular, "regular"},
    {fpFriends, "friends"}, {fpSwarm, "swarm"}, {fpFlash, "flash"}};

constexpr auto Integer = StrTo<int>;
constexpr auto Decimal = StrTo<double>;
constexpr auto UnixTime = TDateHelpers::EpochToTime;

TMemberReader Reader(const TJSONObject& jo) { return MemberReader(jo).Keeping(); }

/// An image comes as the two halves of its address, between which the wanted size belongs.
void ReadImage(const TJSONObject& image, const std::string& size, std::string& url) {
  if (image["prefix"]) url = image["prefix"].Text() + size + image["suffix"].Text();
}

void ReadPhoto(const TJSONObject& photo, TFourSquareSize width, TFourSquareSize height, std::string& url) {
  const auto scaled = std::string(TextOf(Edges, width)).append("x").append(TextOf(Edges, height));
  ReadImage(photo, width == fsOriginal || height == fsOriginal ? "original" : scaled, url);
  if (photo["prefix"] && !photo["suffix"]) url.clear();
}

}  // namespace

void TFourSquareCoordinates::FromJSON(const TJSONObject& jo) {
  Reader(jo).Read("lat", Latitude, Decimal).Read("lng", Longitude, Decimal);
}

void TFourSquareBounds::FromJSON(const TJSONObject& jo) { Reader(jo).Read("ne", NorthEast).Read("sw", SouthWest); }

void TFourSquareLocation::FromJSON(const TJSONObject& jo) {
  Reader(jo["feature"])
      .Read("name", Summary)
      .Read("cc", CountryCode)
      .Read({"geometry", "center"}, Center)
      .Read({"geometry", "bounds"}, Bounds);
}

void TFourSquareUserProfile::FromJSON(const TJSONObject& jo) {
  Reader(jo)
      .Read("id", ID)
      .Read("firstName", FirstName)
      .Read("lastName", LastName)
      .Read("homeCity", HomeCity)
      .Read("bio", Bio)
      .Read("gender", Gender, Genders, fgUndefined)
      .With("photo", [&](const auto& photo) { ReadImage(photo, "100x100", ImageURL); })
      .Read({"contact", "email"}, Email)
      .Read({"contact", "phone"}, PhoneNumber)
      .Read({"contact", "facebook"}, FacebookID)
      .Read({"contact", "twitter"}, TwitterID)
      .Read({"friends", "count"}, FriendsCount, Integer)
      .Read({"checkins", "count"}, CheckInsCount, Integer);
}

void TFourSquareCategoryItem::FromJSON(const TJSONObject& jo) {
  Reader(jo)
      .Read("id", ID)
      .Read("name", Summary)
      .Read("pluralName", PluralName)
      .Read("shortName", ShortName)
      .Read("primary", Primary, IsTrueText);
  ReadImage(jo["icon"], "bg_32", IconURL);
  if (!jo["categories"].Elements().empty()) AppendList(SubCategories.emplace(this), jo["categories"]);
}

void TFourSquareCategoryItem::Assign(const TFourSquareCategoryItem& Source) {
  std::tie(ID, Summary, PluralName, ShortName, IconURL, Primary) =
      std::tie(Source.ID, Source.Summary, Source.PluralName, Source.ShortName, Source.IconURL, Source.Primary);
}

void TFourSquareTip::FromJSON(const TJSONObject& jo, TFourSquareSize Width, TFourSquareSize Height) {
  Reader(jo)
      .Read("id", ID)
      .Read("text", Summary)
      .Read("createdAt", Created, UnixTime)
      .Read("like", Liked, IsTrueText)
      .Read({"likes", "count"}, LikesCount, Integer)
      .With("photo", [&](const auto& photo) { ReadPhoto(photo, Width, Height, ImageURL); })
      .Read("user", User);
}

void TFourSquareTip::Assign(const TFourSquareTip& Source) { AssignExcept(*this, Source, User); }

void TFourSquarePhoto::FromJSON(const TJSONObject& jo, TFourSquareSize Width, TFourSquareSize Height) {
  Reader(jo).Read("id", ID).Read("createdAt", Created, UnixTime);
  ReadPhoto(jo, Width, Height, ImageURL);
}

void TFourSquareSpecialItem::FromJSON(const TJSONObject& jo) {
  Reader(jo)
      .Read("id", ID)
      .Read("title", Title)
      .Read("message", Summary)
      .Read("description", Description)
      .Read("finePrint", FinePrint)
      .Read("type", SpecialType, SpecialTypes, fpOther);
}

void TFourSquareTimeFrameOpen::FromJSON(const TJSONObject& jo) { Reader(jo).Read("renderedTime", Time); }

void TFourSquareTimeFrame::FromJSON(const TJSONObject& jo) {
  Open.Clear();
  Reader(jo).Read("includesToday", IncludesToday).Read("days", Days).Read("open", Open);
}

void TFourSquareHours::FromJSON(const TJSONObject& jo) {
  TimeFrames.Clear();
  if (const auto& open = jo["isOpen"]; !open.IsAbsent()) {
    IsOpen = open.IsTrue() ? fiOpen : open.Kind() == TJSONValue::TKind::Boolean ? fiClosed : fiUnknown;
  }
  Reader(jo).Read("status", Status).Read("timeframes", TimeFrames);
}

void TFourSquareVenue::FromJSON(const TJSONObject& jo) {
  Photos.Clear();
  Categories.Clear();
  Specials.Clear();
  AppendList(Photos, jo["photos"]["groups"].At(0)["items"], WithImageSize(fs100px, fs100px));
  Reader(jo)
      .Read("id", ID)
      .Read("rating", Rating, Decimal)
      .Read("name", Summary)
      .Read("canonicalUrl", URL)
      .Read("url", Website)
      .Read({"contact", "phone"}, Phone)
      .Read({"location", "address"}, Address)
      .Read({"location", "crossStreet"}, CrossStreet)
      .Read({"location", "lat"}, Latitude, Decimal)
      .Read({"location", "lng"}, Longitude, Decimal)
      .Read({"location", "postalCode"}, PostalCode)
      .Read({"location", "city"}, City)
      .Read({"location", "state"}, State)
      .Read({"location", "country"}, Country)
      .Read({"location", "cc"}, CountryCode)
      .Read({"location", "countrycode"}, CountryCode)
      .Read({"stats", "checkinsCount"}, CheckInsCount, Integer)
      .Read({"stats", "usersCount"}, UsersCount, Integer)
      .Read({"stats", "tipCount"}, TipCount, Integer)
      .Read({"hereNow", "count"}, HereNowCount, Integer)
      .Read("categories", Categories)
      .Read({"specials", "items"}, Specials);
  Hours.FromJSON(jo["hours"]);  // also when there are none, which empties the time frames
}

void TFourSquareVenue::Assign(const TFourSquareVenue& Source) {
  AssignExcept(*this, Source, Rating, Categories, Tips, Photos, Specials, Hours);
}

void TFourSquareCheckIn::FromJSON(const TJSONObject& jo) {
  Reader(jo).Read("id", ID).Read("shout", Comment).Read("createdAt", Created, UnixTime).Read("venue", Venue);
}

}  // namespace kalvern::foursquare
