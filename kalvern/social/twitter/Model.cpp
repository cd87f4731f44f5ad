#include "kalvern/social/twitter/Model.h"

#include "kalvern/core/helpers/JsonHelpers.h"
#include "kalvern/core/helpers/TextHelpers.h"
#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::twitter {
namespace {

void ReadGeo(const TJSONValue& geo, TTWitterCoordinate& point) {
  const auto pair = geo["coordinates"].Elements();
  if (!geo) {
    point = {};
  } else if (geo["type"].Text() == "Point" && pair.size() == 2 && pair[0].IsNumber()) {
    point.Latitude = TryStrTo<double>(pair[0].Text()).value_or(0);
    point.Longitude = TryStrTo<double>(pair[1].Text()).value_or(0);
  }
}

}  // namespace

TTwitterProfile::TTwitterProfile(bool Reference) : Status(Reference ? nullptr : std::make_unique<TTWitterStatus>()) {}

TTwitterProfile::TTwitterProfile(const TTwitterProfile& other)
    : TTwitterUser(other), Status(other.Status ? std::make_unique<TTWitterStatus>(*other.Status) : nullptr) {}

TTwitterProfile& TTwitterProfile::operator=(const TTwitterProfile& other) {
  TTwitterUser::operator=(other);
  if (Status && other.Status) *Status = *other.Status;
  return *this;
}

TTwitterProfile::~TTwitterProfile() = default;

void TTwitterProfile::Assign(const TTwitterProfile& Source) {
  TTwitterUser::operator=(Source);
  if (Status && Source.Status) Status->Assign(*Source.Status);
}

void TTwitterProfile::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("id_str", ID)
      .Read("screen_name", ScreenName)
      .Read("name", Name)
      .Read("location", Location)
      .Read("description", Description)
      .Read("profile_image_url", ImageURL)
      .Read("listed_count", ListedCount)
      .Read("followers_count", FollowersCount)
      .Read("friends_count", FriendsCount)
      .Read("statuses_count", StatusCount)
      .Read("url", URL)
      .Read("geo_enabled", GeoEnabled)
      .Read("protected", IsProtected)
      .Read("time_zone", TimeZone)
      .Read("created_at", CreatedAt, TDateHelpers::LongDateStrToDateTime);
  if (Status) MemberReader(jo).Read("status", *Status);
}

TTwitterProfile* TProfileList::Find(std::string_view ID) { return Find(TTextHelpers::StrToInt64T(ID)); }

void TTWitterStatus::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("text", Text)
      .Read("favorited", Favorited)
      .Read("id_str", ID)
      .Read("source", Source)
      .Read("in_reply_to_user_id_str", InReplyToID)
      .Read("in_reply_to_screen_name", InReplyToScreenName)
      .Read("in_reply_to_status_id_str", InReplyToStatusID)
      .Read("created_at", CreatedAt, TDateHelpers::LongDateStrToDateTime)
      .Read("user", User);
  Retweets = TJSONHelpers::GetJSONInt(jo, "retweet_count");
  Favorites = TJSONHelpers::GetJSONInt(jo, "favorite_count");
  ReadGeo(jo["geo"], GeoCoordinate);
  for (const auto& media : jo["entities"]["media"].Elements())
    MemberReader(media).Keeping().Read("media_url", MediaURL);
}

void TTwitterAppRateLimit::FromJSON(const TJSONObject& jo) {
  const auto read = [&](const char* group, const char* name, int& limit, int& remaining) {
    if (const auto& entry = jo["resources"][group][name]; entry.IsObject()) {
      limit = TJSONHelpers::GetJSONInt(entry, "limit");
      remaining = TJSONHelpers::GetJSONInt(entry, "remaining");
    }
  };
  read("users", "/users/profile_banner", UserProfileBannerLimit, UserProfileBannerRemaining);
  read("users", "/users/search", UserProfileSearchLimit, UserProfileSearchRemaining);
  read("users", "/users/lookup", UserProfileLookupLimit, UserProfileLookupRemaining);
  read("search", "/search/tweets", UserSearchLimit, UserSearchRemaining);
  read("statuses", "/statuses/show/:id", StatusesShowLimit, StatusesShowRemaining);
  read("statuses", "/statuses/lookup", StatusesLookupLimit, StatusesLookupRemaining);
  read("statuses", "/statuses/home_timeline", StatusesHomeTimeLineLimit, StatusesHomeTimeLineRemaining);
  read("statuses", "/statuses/user_timeline", StatusesUserTimeLineLimit, StatusesUserTimeLineRemaining);
  read("statuses", "/statuses/retweets/:id", StatusesRetweetsLimit, StatusesRetweetsRemaining);
}

}  // namespace kalvern::twitter
