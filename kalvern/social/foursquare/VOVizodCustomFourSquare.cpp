#include "kalvern/social/foursquare/VOVizodCustomFourSquare.h"

#include <algorithm>

#include "kalvern/core/wire/MemberReader.h"
#include "kalvern/social/foursquare/Refusals.h"

namespace kalvern::foursquare {
namespace {

constexpr TEndpoint APIBase{Hosts.Foursquare.Api, "/v2/"};
constexpr std::string_view APIVersion = "20140806";
constexpr TEnumText<TFourSquareSort> Sorts[] = {{ftRecent, "recent"}, {ftPopular, "popular"}, {ftFriends, "friends"}};

TAddress Paged(TAddress address, int count, int maximum, int offset) {
  return address.AddIf(count >= 1 && count <= maximum, "&limit={}", count).AddIf(offset > 0, "&offset={}", offset);
}

std::string ErrorText(const std::string& code, const std::string& type, const std::string& detail) {
  return "Error " + code + " (" + type + "): \r" + detail;
}

}  // namespace

TIWQelCustomFourSquare::TIWQelCustomFourSquare(TComponent* AOwner) : TCloudBaseIW(AOwner) {
  SetService("FourSquare", Hosts.Foursquare.DeveloperPage);
  TokenRefusals = FoursquareRefusals;
}

void TIWQelCustomFourSquare::DoReceivedAccessToken() {
  UserProfile = {};
  TCloudBaseIW::DoReceivedAccessToken();
}

std::string TIWQelCustomFourSquare::GetCategories() {
  if (!HasCredentials()) return {};
  Categories.Clear();
  return Read(AuthURL(APIBase("venues/categories?")),
              [&](const auto& response) { AppendList(Categories, response["categories"]); });
}

std::string TIWQelCustomFourSquare::GetNearbyVenues(double Latitude, double Longitude, const std::string& ALocation,
                                                    const std::string& Keyword, const std::string& CategoryID,
                                                    int Radius, int ResultCount) {
  if (!HasCredentials()) return {};
  const auto address = AuthURL(APIBase("venues/search?limit={}", ResultCount < 0 ? 10 : std::min(ResultCount, 50))
                                   .AddIf(!ALocation.empty(), "&near={}", Encoded(ALocation))
                                   .AddIf(ALocation.empty(), "&ll={},{}", Latitude, Longitude)
                                   .AddIf(!Keyword.empty(), "&query={}", Keyword)
                                   .AddIf(Radius != -1, "&radius={}", Radius)
                                   .AddIf(!CategoryID.empty(), "&categoryId={}", CategoryID)
                                   .AddIf(!FToken_Access.empty(), "&intent=browse")
                                   .Add("&"));
  Venues.Clear();  // not earlier: the arguments may belong to one of them
  return Read(address,
              [&](const auto& response) { MemberReader(response).Read("geocode", Location).Read("venues", Venues); });
}

std::string TIWQelCustomFourSquare::GetSimilarVenues(const std::string& VenueID) {
  if (!HasCredentials()) return {};
  const auto address = AuthURL(APIBase("venues/{}/similar?", VenueID));
  Venues.Clear();  // not earlier: `VenueID` may belong to one of them
  return Read(address, [&](const auto& response) { AppendList(Venues, response["similarVenues"]["items"]); });
}

std::string TIWQelCustomFourSquare::GetVenue(TFourSquareVenue* Venue) {
  if (!Venue || !HasCredentials()) return {};
  Venue->Tips.Clear();
  return Read(AuthURL(APIBase("venues/{}?sort=recent&", Venue->ID)),
              [&](const auto& response) { MemberReader(response).Read("venue", *Venue); });
}

std::string TIWQelCustomFourSquare::GetTips(TFourSquareVenue* Venue, TFourSquareSort Sort, int ResultCount,
                                            int ResultOffset, TFourSquareSize Width, TFourSquareSize Height) {
  if (!Venue || !HasCredentials()) return {};
  Venue->Tips.Clear();
  const auto address = Paged(AuthURL(APIBase("venues/{}/tips?", Venue->ID)), ResultCount, 500, ResultOffset)
                           .Add("&sort={}", TextOf(Sorts, Sort));
  return Read(address, [&](const auto& response) {
    AppendList(Venue->Tips, response["tips"]["items"], WithImageSize(Width, Height));
  });
}

std::string TIWQelCustomFourSquare::GetPhotos(TFourSquareVenue* Venue, int ResultCount, int ResultOffset,
                                              TFourSquareSize Width, TFourSquareSize Height) {
  if (!Venue || !HasCredentials()) return {};
  Venue->Photos.Clear();
  const auto address =
      Paged(AuthURL(APIBase("venues/{}/photos?group=venue&", Venue->ID)), ResultCount, 200, ResultOffset);
  return Read(address, [&](const auto& response) {
    AppendList(Venue->Photos, response["photos"]["items"], WithImageSize(Width, Height));
  });
}

bool TIWQelCustomFourSquare::TestTokens() {
  return SendGet(UserAddress("self")).CleanedUp().Result()["response"]["user"].IsObject();
}

std::string TIWQelCustomFourSquare::GetCheckIns() {
  UserProfile.CheckIns.Clear();
  return Read(APIBase("users/self/checkins?v={}&sort=newestfirst&oauth_token={}", APIVersion, FToken_Access),
              [&](const auto& response) { AppendList(UserProfile.CheckIns, response["checkins"]["items"]); });
}

std::string TIWQelCustomFourSquare::GetUserProfile(TFourSquareUserProfile* Profile) {
  if (FToken_Access.empty()) return {};
  const std::string id = Profile && !Profile->ID.empty() ? Profile->ID : "self";
  return Read(UserAddress(id), [&](const TJSONObject& response) {
    // When another user's tokens were loaded, nothing that this answer lacks may be left over from the earlier user.
    const auto& answered = response["user"]["id"];
    if (id == "self" && answered && answered.Text() != UserProfile.ID) {
      AssignExcept(UserProfile, {}, UserProfile.CheckIns);
      UserProfile.CheckIns.Clear();
    }
    MemberReader(response).Read("user", id == "self" ? UserProfile : *Profile);
  });
}

void TIWQelCustomFourSquare::CheckIn(const std::string& VenueID, const std::string& Comment) {
  if (FToken_Access.empty() || VenueID.empty()) return;
  SendPost(AuthURL(APIBase("checkins/add?")).Add("&venueId={}&shout={}", VenueID, Encoded(Comment)), {Bearer()});
}

TAddress TIWQelCustomFourSquare::AuthURL(TAddress Prefix) const {
  if (FToken_Access.empty())
    return Prefix.Add("client_id={}&client_secret={}&v={}", App.Key(), App.Secret(), APIVersion);
  return Prefix.Add("oauth_token={}&v={}", FToken_Access, APIVersion);
}

TAddress TIWQelCustomFourSquare::UserAddress(std::string_view ID) const {
  return APIBase("users/{}?oauth_token={}&v={}", ID, FToken_Access, APIVersion);
}

std::string TIWQelCustomFourSquare::Read(const TAddress& Address,
                                         const std::function<void(const TJSONObject&)>& UseResponse) {
  const auto answer = SendGetInFileBlocks(Address);
  const auto envelope = answer.Json();
  const auto& meta = envelope["meta"];
  if (meta.IsObject() && meta["code"].Text() != "200") {
    return Masked(ErrorText(meta["code"].Text(), meta["errorType"].Text(), meta["errorDetail"].Text()));
  }
  if (!meta.IsObject() || !answer.Ok()) {
    return ErrorText(std::to_string(answer.Status), "invalid_answer", "The answer could not be read");
  }
  UseResponse(envelope["response"]);
  return {};
}

}  // namespace kalvern::foursquare
