#pragma once

#include "kalvern/core/VOVizodBaseIW.h"
#include "kalvern/social/foursquare/Model.h"

namespace kalvern::foursquare {

/// Foursquare's venues and the user's check-ins (API v2).
///
/// A read gives the empty text, or an error text such as "Error 400 (param_error): " with a CR and the detail. It
/// empties its list first, so the list stays empty when the read fails.
class TIWQelCustomFourSquare : public TCloudBaseIW {
 public:
  explicit TIWQelCustomFourSquare(TComponent* AOwner = nullptr);

  TFourSquareVenues Venues{this};
  TFourSquareCategories Categories{this};
  /// The place of the latest search by a place name.
  TFourSquareLocation Location;
  /// The user who is signed in.
  TFourSquareUserProfile UserProfile;

  // ---- These need no login: without an access token they send the application's key and secret. With neither a token
  // nor a key, or with nullptr for `Venue`, they do nothing and give the empty text.

  /// Replaces Categories by the whole tree.
  std::string GetCategories();
  /// Replaces Venues by at most `ResultCount` (up to 50) around the place `ALocation`, or around the coordinates when
  /// that is empty. `Radius` is in metres; -1 leaves it to Foursquare.
  std::string GetNearbyVenues(double Latitude, double Longitude, const std::string& ALocation = {},
                              const std::string& Keyword = {}, const std::string& CategoryID = {}, int Radius = -1,
                              int ResultCount = 10);
  /// Replaces Venues.
  std::string GetSimilarVenues(const std::string& VenueID);
  /// Reads the details of the venue with Venue->ID, and empties its Tips.
  std::string GetVenue(TFourSquareVenue* Venue);
  /// These replace the venue's Tips and its Photos. A count outside 1 to 500, or 1 to 200, is left to Foursquare.
  std::string GetTips(TFourSquareVenue* Venue, TFourSquareSort Sort = ftRecent, int ResultCount = 0,
                      int ResultOffset = 0, TFourSquareSize Width = fs100px, TFourSquareSize Height = fs100px);
  std::string GetPhotos(TFourSquareVenue* Venue, int ResultCount = 0, int ResultOffset = 0,
                        TFourSquareSize Width = fs100px, TFourSquareSize Height = fs100px);

  // ---- These need a login.

  bool TestTokens() override;
  /// Replaces UserProfile.CheckIns by the first page, the newest first.
  std::string GetCheckIns();
  /// Reads the user with Profile->ID into `Profile`; without such an ID, reads UserProfile. Does nothing without a
  /// token.
  std::string GetUserProfile(TFourSquareUserProfile* Profile = nullptr);
  /// Reports nothing, and does nothing without a token or a venue.
  void CheckIn(const std::string& VenueID, const std::string& Comment = {});

 protected:
  /// First forgets the previous user's profile and check-ins. The venues stay: one may sign in to check in at one.
  void DoReceivedAccessToken() override;

 private:
  bool HasCredentials() const { return !FToken_Access.empty() || !App.Key().empty(); }
  TAddress AuthURL(TAddress Prefix) const;
  TAddress UserAddress(std::string_view ID) const;
  std::string Read(const TAddress& Address, const std::function<void(const TJSONObject&)>& UseResponse);
};

}  // namespace kalvern::foursquare
