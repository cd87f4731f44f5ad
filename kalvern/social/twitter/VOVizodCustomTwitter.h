#pragma once

#include "kalvern/core/VOVizodBaseIW.h"
#include "kalvern/social/twitter/Model.h"

namespace kalvern::twitter {

/// A Twitter account (REST API 1.1). The pages of friends and followers, the timelines and the search need
/// Profile.ScreenName, which Connect and the login fill; without it they fail and send nothing. Each call that Twitter
/// answers with no result sets LastError to heInvalidAnswer with the status and Twitter's words, and one that it
/// answers sets 0.
class TIWQelCustomTwitter : public TCloudBaseIW {
 public:
  explicit TIWQelCustomTwitter(TComponent* AOwner = nullptr);

  /// The signed-in user.
  TTwitterProfile Profile;
  /// These hold identifiers alone until GetProfileListInfo has filled them.
  TProfileList Friends, Followers;
  /// These only grow: clear them for a fresh timeline.
  TStatusList Statuses, Mentions;
  TTwitterAppRateLimit AppRateLimit;
  /// Kept for the application; no request depends on it.
  bool ForceLogin = false;

  /// GetAccountInfo, but false for an answer that cannot be read.
  bool TestTokens() override;
  /// These read Profile and AppRateLimit; a refusal leaves them as they are.
  bool GetAccountInfo();
  void GetAppRateLimit();

  /// Replace the list by the first page, or append the next one. They give the list's length, or -1 on failure.
  int GetFriends() { return GetPage(Friends, "friends", true); }
  int GetFollowers() { return GetPage(Followers, "followers", true); }
  int GetNextFriends() { return GetPage(Friends, "friends", false); }
  int GetNextFollowers() { return GetPage(Followers, "followers", false); }
  /// The two lists share one cursor, that of the page read last. True before the first page; a failed one
  /// changes nothing.
  bool HasNextFriends() const { return FNextCursor != "0"; }
  bool HasNextFollowers() const { return HasNextFriends(); }

  /// Read the user with `ID`, or with the profile's own, into `AProfile`. False when the service gives none.
  bool GetProfileInfo(std::uint64_t ID, TTwitterProfile& AProfile);
  bool GetProfileInfo(std::string_view ID, TTwitterProfile& AProfile) {
    return GetProfileInfo(StrToInt64T(ID), AProfile);
  }
  bool GetProfileInfo(TTwitterProfile& AProfile) { return GetProfileInfo(AProfile.ID, AProfile); }
  /// Fills every profile of the list by its ID, 40 with each request. True when every request was answered.
  bool GetProfileListInfo(TProfileList& ProfileList);

  /// Append up to `Count` tweets (100 at most) that are newer than `SinceID` and older than `MaxID`; -1 sets no bound.
  /// They give the list's length, or -1 on failure. Statuses gets the timeline of the user that is named by identifier
  /// or screen name, or else the home timeline.
  int GetStatuses(int Count = 20, std::int64_t SinceID = -1, std::int64_t MaxID = -1, std::int64_t UserID = -1,
                  std::string_view UserName = {});
  int GetMentions(int Count = 20, std::int64_t SinceID = -1, std::int64_t MaxID = -1);
  /// The hits, within the same bounds, in a list of the component's that the next search refills. It is empty after a
  /// refusal; nullptr means that Profile has no screen name.
  TStatusList* Search(std::string_view Query, int Count = 20, std::int64_t SinceID = -1, std::int64_t MaxID = -1);

  /// These give the identifier of the new tweet or message; the empty text on failure.
  std::string Tweet(std::string_view Msg);
  std::string TweetWithMedia(std::string_view Msg, const std::string& FileName);
  std::string Retweet(std::uint64_t ID);
  std::string DirectMessage(std::string_view Msg, std::string_view ScreenName);

 protected:
  int GetVersionNr() const override { return MakeVersion(1, 2, 0, 1); }
  /// First forgets the previous user's lists, cursor and rate limits.
  void DoReceivedAccessToken() override;

 private:
  TCoreCloudHeader Sign(std::string_view Verb, const TAddress& Address, const TForm& Form = {});
  TAnswer SignedGet(const TAddress& Address);
  std::string PostForm(const TAddress& Address, const TForm& Form);
  int GetPage(TProfileList& List, std::string_view Kind, bool First);
  TAnswer LookUp(std::string_view IDs);
  /// The identifier of the new tweet or message in `Answer`.
  std::string NewID(const TAnswer& Answer);
  int GetStatusesInt(TStatusList& List, TTwitterStatuses Kind, int Count, std::int64_t SinceID, std::int64_t MaxID,
                     std::int64_t UserID, std::string_view UserName);

  TStatusList FSearchList;
  std::string FNextCursor;
};

}  // namespace kalvern::twitter
