#include "kalvern/social/twitter/VOVizodCustomTwitter.h"

#include <algorithm>

#include "kalvern/core/transport/ErrorMarker.h"
#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::twitter {
namespace {

constexpr TEndpoint APIBase{Hosts.Twitter.Api, "/1.1/"};
constexpr int MostTweets = 100, LookupBatch = 40;
constexpr TEnumText<TTwitterStatuses> Timelines[] = {{twHome, "home"}, {twMentions, "mentions"}, {twUser, "user"}};

/// Twitter marks its error objects by "errors".
constexpr TErrorMarker Errors{[](const TJSONObject& object) { return static_cast<bool>(object["errors"]); }};
TJSONArray ArrayOf(const TAnswer& answer) { return answer.Ok() ? answer.Json() : TJSONArray(); }

/// Some tweets older than a given one. The service counts that one in, so one more is asked for.
class TTweetRange {
 public:
  TTweetRange(int count, std::int64_t maxID)
      : FCount(count < 0 || count > MostTweets ? MostTweets : count), FMaxID(maxID) {}

  TAddress WithQuery(TAddress address) const {
    return FMaxID < 0 ? address.Add("?count={}", FCount) : address.Add("?count={}&max_id={}", FCount + 1, FMaxID);
  }

  /// False when `tweets` is no array.
  bool Append(TStatusList& list, const TJSONArray& tweets) const {
    auto wanted = tweets.Elements();
    if (FMaxID >= 0) {
      if (tweets.At(0)["id_str"].Text() == std::to_string(FMaxID)) wanted = wanted.subspan(1);
      wanted = wanted.first(std::min<std::size_t>(wanted.size(), FCount));
    }
    for (const auto& tweet : wanted) {
      if (tweet.IsObject()) list.Add().FromJSON(tweet);
    }
    return tweets.IsArray();
  }

 private:
  int FCount;
  std::int64_t FMaxID;
};

}  // namespace

TIWQelCustomTwitter::TIWQelCustomTwitter(TComponent* AOwner) : TCloudBaseIW(AOwner) {
  SetService("Twitter", Hosts.Twitter.DeveloperPage);
  SetLoopbackCallback(80);
  // Twitter's error codes take the defaults of TTokenRefusals: 401 code 89 (Invalid or expired token) refuses; 429
  // code 88 (Rate limit exceeded), 503 code 130 (Over capacity) and 403 code 326 (the account is locked, which the
  // user unlocks on Twitter, not by a login) keep the tokens.
}

/// The parameters are read back from the request, so that what is signed is what is sent, empty values and 0 bytes
/// included.
TCoreCloudHeader TIWQelCustomTwitter::Sign(std::string_view Verb, const TAddress& Address, const TForm& Form) {
  AddOAuthRequestParams(App.Key(), FToken_Access);
  if (FToken_Access.empty()) RequestParams.Add("oauth_token=");  // the header always has it
  const std::string_view url = Address.Text();
  for (const auto& field : FormFields(Contains(url, "?") ? url.substr(url.find('?') + 1) : Form.Text())) {
    if (!field.empty()) {
      RequestParams.Add(PercentDecode(TStrings::NameOf(field)) + '=' + PercentDecode(TStrings::ValueOf(field)));
    }
  }
  return OAuthHeader(SignRequestParams(Verb, Address, FToken_Access_Secret));
}

TAnswer TIWQelCustomTwitter::SignedGet(const TAddress& Address) { return SendGet(Address, {Sign("GET", Address)}); }

std::string TIWQelCustomTwitter::NewID(const TAnswer& Answer) {
  auto id = Errors.Result(Answer)["id_str"].Text();
  Reported(Answer, !id.empty());
  return id;
}

std::string TIWQelCustomTwitter::PostForm(const TAddress& Address, const TForm& Form) {
  return NewID(SendPost(Address, {Sign("POST", Address, Form), FormContent()}, Form));
}

void TIWQelCustomTwitter::DoReceivedAccessToken() {
  for (auto* users : {&Friends, &Followers}) users->Clear();
  for (auto* tweets : {&Statuses, &Mentions, &FSearchList}) tweets->Clear();
  FNextCursor.clear();
  AppRateLimit = {};
  TCloudBaseIW::DoReceivedAccessToken();
}

bool TIWQelCustomTwitter::TestTokens() {
  return UnlessMalformed([&] { return GetAccountInfo(); });
}

bool TIWQelCustomTwitter::GetAccountInfo() {
  const auto answer = SignedGet(APIBase("account/verify_credentials.json"));
  const auto user = Errors.Result(answer);
  if (Reported(answer, user.IsObject())) Profile.FromJSON(user);
  return user && !Profile.ScreenName.empty();
}

void TIWQelCustomTwitter::GetAppRateLimit() {
  const auto answer = SignedGet(APIBase("application/rate_limit_status.json?resources=users,search,statuses"));
  const auto limits = Errors.Result(answer);
  AppRateLimit.FromJSON(limits);
  Reported(answer, limits.IsObject());
}

int TIWQelCustomTwitter::GetPage(TProfileList& List, std::string_view Kind, bool First) {
  if (Profile.ScreenName.empty()) return -1;
  const auto address =
      APIBase("{}/ids.json?cursor={}&screen_name={}", Kind, First ? "-1" : FNextCursor, Encoded(Profile.ScreenName));
  const auto answer = SignedGet(address);
  const auto page = Errors.LenientResult(answer);
  if (!Reported(answer, page.IsObject())) return -1;
  if (First) List.Clear();
  FNextCursor = page["next_cursor_str"].Text();
  for (const auto& element : page["ids"].Elements()) {
    if (const auto id = StrToInt64T(element.Text())) List.Add().ID = id;
  }
  return List.Count();
}

TAnswer TIWQelCustomTwitter::LookUp(std::string_view IDs) {
  return SignedGet(APIBase("users/lookup.json?user_id={}", IDs));
}

bool TIWQelCustomTwitter::GetProfileInfo(std::uint64_t ID, TTwitterProfile& AProfile) {
  const auto answer = LookUp(std::to_string(ID));
  const auto users = ArrayOf(answer);
  Reported(answer, users.IsArray());
  bool found = false;
  for (const auto& user : users.Elements()) {
    if (!user.IsObject()) continue;
    AProfile.FromJSON(user);
    found = !AProfile.ScreenName.empty();
  }
  return found;
}

bool TIWQelCustomTwitter::GetProfileListInfo(TProfileList& ProfileList) {
  bool answered = true;
  for (int first = 0; first < ProfileList.Count(); first += LookupBatch) {
    TStringList ids;
    for (int i = first; i < std::min(first + LookupBatch, ProfileList.Count()); ++i) {
      if (ProfileList[i].ID != 0) ids.Add(std::to_string(ProfileList[i].ID));
    }
    const auto answer = LookUp(Join(ids, ","));
    const auto users = ArrayOf(answer);
    // The first batch that fails is the one to tell of.
    if (answered && !users.IsArray()) Failed(answer);
    answered = answered && users.IsArray();
    for (const auto& user : users.Elements()) {
      const auto id = StrToInt64T(user["id"].Text());
      if (auto* profile = id != 0 ? ProfileList.Find(id) : nullptr) profile->FromJSON(user);
    }
  }
  if (answered) Succeeded();
  return answered;
}

int TIWQelCustomTwitter::GetStatuses(int Count, std::int64_t SinceID, std::int64_t MaxID, std::int64_t UserID,
                                     std::string_view UserName) {
  const auto kind = UserID > 0 || !UserName.empty() ? twUser : twHome;
  return GetStatusesInt(Statuses, kind, Count, SinceID, MaxID, UserID, UserName);
}

int TIWQelCustomTwitter::GetMentions(int Count, std::int64_t SinceID, std::int64_t MaxID) {
  return GetStatusesInt(Mentions, twMentions, Count, SinceID, MaxID, -1, {});
}

int TIWQelCustomTwitter::GetStatusesInt(TStatusList& List, TTwitterStatuses Kind, int Count, std::int64_t SinceID,
                                        std::int64_t MaxID, std::int64_t UserID, std::string_view UserName) {
  if (Profile.ScreenName.empty()) return -1;
  const TTweetRange range(Count, MaxID);
  const auto address = range.WithQuery(APIBase("statuses/{}_timeline.json", TextOf(Timelines, Kind)))
                           .AddIf(SinceID >= 0, "&since_id={}", SinceID)
                           .AddIf(UserID >= 0, "&user_id={}", UserID)
                           .AddIf(!UserName.empty(), "&screen_name={}", UserName);
  const auto answer = SignedGet(address);
  return Reported(answer, range.Append(List, ArrayOf(answer))) ? List.Count() : -1;
}

TStatusList* TIWQelCustomTwitter::Search(std::string_view Query, int Count, std::int64_t SinceID, std::int64_t MaxID) {
  if (Profile.ScreenName.empty()) return nullptr;
  const TTweetRange range(Count, MaxID);
  const auto answer = SignedGet(range.WithQuery(APIBase("search/tweets.json"))
                                    .Add("&q={}", Encoded(Query))
                                    .AddIf(SinceID >= 0, "&since_id={}", SinceID));
  FSearchList.Clear();
  Reported(answer, range.Append(FSearchList, Errors.Result(answer)["statuses"]));
  return &FSearchList;
}

std::string TIWQelCustomTwitter::Tweet(std::string_view Msg) {
  return PostForm(
      APIBase("statuses/update.json"),
      TForm("include_entities=true").AddIf(!Msg.empty(), "&status={}", Encoded(Msg)).Add("&trim_user=true"));
}

std::string TIWQelCustomTwitter::TweetWithMedia(std::string_view Msg, const std::string& FileName) {
  const auto address = APIBase("statuses/update_with_media.json");
  return NewID(SendFile(address, {Sign("POST", address)}, FileName, hcPostMultiPart,
                        TMultipart().Field("status", Msg).File("media[]", FileName)));
}

std::string TIWQelCustomTwitter::Retweet(std::uint64_t ID) {
  const auto address = APIBase("statuses/retweet/{}.json", ID);
  return NewID(SendPost(address, {Sign("POST", address)}));
}

std::string TIWQelCustomTwitter::DirectMessage(std::string_view Msg, std::string_view ScreenName) {
  return PostForm(APIBase("direct_messages/new.json"),
                  TForm("text={}&screen_name={}", Encoded(Msg), Encoded(ScreenName)));
}

}  // namespace kalvern::twitter
