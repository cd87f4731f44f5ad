/*
 * Talks to Facebook's Graph API for one signed-in account. Reads build an address on APIBase,
 * mostly send it through Read, which adds the user's token, and hand the answer to ReadData or
 * Answered, which fill the model and report the outcome. Form posts go through Write, while photo
 * uploads send their file directly. Signing in anew clears the public profile, friends and pages,
 * and GetPages depends on a Profile.ID that an earlier call has set.
 */
#include "kalvern/social/facebook/VOVizodCustomFacebook.h"

#include "kalvern/core/wire/MemberReader.h"
#include "kalvern/social/facebook/Refusals.h"

namespace kalvern::facebook {
namespace {

constexpr TEndpoint WebBase{Hosts.Facebook.Web};
// Each path ends in a slash because the addresses built on APIBase start without one: "me" becomes
// /me with av10 and /v2.4/me with av24.
constexpr TEnumText<TFacebookAPIVersion> BasePaths[] = {{av10, "/"}, {av21, "/v2.1/"}, {av24, "/v2.4/"}};
constexpr TEnumText<TFaceBookProfilePicture> PictureSizes[] = {
    {ppSquare, "square"}, {ppSmall, "small"}, {ppNormal, "normal"}, {ppLarge, "large"}};

std::string_view OrMe(std::string_view id) { return id.empty() ? "me" : id; }

/// An empty list of albums or photos counts as one whatever blanks and control characters it is strewn with.
TAnswer Normalized(TAnswer answer) {
  auto bare = answer.Body;
  std::erase_if(bare, [](unsigned char c) { return c <= ' '; });
  // The body is replaced only when nothing but the empty list remains, so { "data" : [ ] } becomes
  // {"data":[]}, while the blanks inside real titles are left alone.
  if (bare == R"({"data":[]})") answer.Body = bare;
  return answer;
}

}  // namespace

TIWQelCustomFacebook::TIWQelCustomFacebook(TComponent* AOwner) : TCloudBaseIW(AOwner) {
  SetService("Facebook", Hosts.Facebook.DeveloperPage);
  // APIBase starts out with the host alone; this call gives it the path of the default version
  // before the first request.
  SetAPIVersion(FAPIVersion);
  TokenRefusals = FacebookRefusals;
  Scopes = {"publish_actions", "user_friends",  "manage_pages", "user_posts",   "user_photos",        "user_about_me",
            "user_hometown",   "user_location", "user_likes",   "user_website", "user_relationships", "user_birthday"};
}

void TIWQelCustomFacebook::SetAPIVersion(TFacebookAPIVersion Value) {
  FAPIVersion = Value;
  APIBase.BasePath = TextOf(BasePaths, Value);
}

// Callers pass addresses with and without a query of their own, so the token is joined on by
// AddQuery and not by a fixed separator. The address is a copy, and the caller's stays free of the
// token.
TAnswer TIWQelCustomFacebook::Read(TAddress Address) { return SendGet(Address.AddQuery("access_token={}", Token())); }

bool TIWQelCustomFacebook::ReadData(auto& List, const TAnswer& Answer) {
  // The list is read while the arguments are evaluated, so it is already filled when the outcome
  // is reported.
  return Reported(Answer, ReadList(List, Answer.Result()["data"]));
}

std::string TIWQelCustomFacebook::Answered(const TAnswer& Answer, std::string_view Member) {
  auto value = Answer.Result()[Member].Text();
  Reported(Answer, !value.empty());
  return value;
}

TAnswer TIWQelCustomFacebook::Write(const TAddress& Address, const TForm& Fields, const TFacebookPage* Page) {
  // The check looks at the user's token even when a page's token is the one sent; without it
  // nothing is posted and the answer is blank. Fields must be empty or start with "&", since they
  // follow the token directly: access_token=T&message=Hi.
  return Token().empty() ? TAnswer() : SendPost(Address, {}, TForm("access_token={}{}", Token(Page), Fields));
}

void TIWQelCustomFacebook::DoReceivedAccessToken() {
  Profile = {};
  FriendList.Clear();
  FriendsCount = 0;
  PageList.Clear();
  TCloudBaseIW::DoReceivedAccessToken();
}

bool TIWQelCustomFacebook::TestTokens() { return Read(APIBase("me")).Result().IsObject(); }

void TIWQelCustomFacebook::Logout() {
  // Set first, because the next line sends this address as the place to go after the logout.
  App.CallBackURL = WebBase("/").Text();
  Read(WebBase("/logout.php?next={}", Encoded(App.CallBackURL)));
}

bool TIWQelCustomFacebook::GetProfileInfo(std::string_view ID, TFacebookProfile& AProfile) {
  // With a field list the service sends little beyond what is named, so a member that
  // TFacebookProfile::FromJSON is to read has to be listed here too.
  const auto address = APIBase(
      "{}?fields=email,name,first_name,last_name,middle_name,link,id,gender,birthday,website,relationship_status,"
      "timezone,locale,verified,updated_time,location,hometown,significant_other",
      ID);
  const auto answer = Read(address);
  const auto user = answer.Result();
  if (user) AProfile.FromJSON(user);
  return Reported(answer, user.IsObject());
}

void TIWQelCustomFacebook::GetFriends(std::string_view UserID) {
  const auto answer = Read(APIBase("{}/friends?fields=id,name", OrMe(UserID)));
  const auto friends = answer.Result();
  // Only the two requested members are taken. TFacebookProfile::FromJSON would also set fields the
  // answer lacks, such as turning a missing gender into fbFemale.
  const bool listed = ReadList(FriendList, friends["data"], [](TFacebookProfile& profile, const TJSONObject& jo) {
    MemberReader(jo).Read("name", profile.FullName).Read("id", profile.ID);
  });
  if (Reported(answer, listed)) MemberReader(friends).Read({"summary", "total_count"}, FriendsCount);
}

bool TIWQelCustomFacebook::GetPages() {
  if (Profile.ID.empty()) throw Exception("No profile ID set. Call GetUserInfo first");
  return ReadData(PageList, Read(APIBase("{}/accounts", Profile.ID)));
}

int TIWQelCustomFacebook::GetFeed(TFacebookProfile& AProfile, int Count, int Offset, TDateTime Since) {
  auto address = APIBase(
      "{}/feed?fields=message,id,picture,link,name,caption,description,created_time,updated_time,story,object_id,"
      "likes,comments,to,from&access_token={}",
      AProfile.ID, Token());
  // A Count of 25 with an Offset of 50 adds &limit=75 and &offset=50. The sum is made in 64 bits,
  // so two large values cannot overflow an int. The token is already in the address, which is why
  // this request does not go through Read.
  address.AddIf(Count > 0, "&limit={}", std::int64_t{Count} + Offset)
      .AddIf(Since.Days() > 0, "&since={}", DateTimeToIsoDelimited(Since))
      .AddIf(Offset > 0, "&offset={}", Offset);
  const auto answer = SendGetInFileBlocks(address);
  const auto feed = answer.StrictResult();
  Reported(answer, Offset == 0 ? ReadList(AProfile.Feed, feed["data"]) : AppendList(AProfile.Feed, feed["data"]));
  // Counts the posts of this answer and not those in Feed, which may also hold earlier ones after
  // an Offset other than 0.
  return GetArraySize(feed["data"]);
}

bool TIWQelCustomFacebook::GetComments(TFacebookFeedItem& FeedItem) {
  return ReadData(FeedItem.Comments,
                  Read(APIBase("{}/comments?fields=id,message,created_time,user_likes,from", FeedItem.ID)));
}

// Serves whatever has an ID and a list named Likes. A page has a number there instead and needs
// its own overload.
bool TIWQelCustomFacebook::ReadLikes(auto& Liked) {
  return ReadData(Liked.Likes, Read(APIBase("{}/likes?fields=id,name", Liked.ID)));
}

bool TIWQelCustomFacebook::GetLikes(TFacebookProfile& AProfile) { return ReadLikes(AProfile); }

bool TIWQelCustomFacebook::GetLikes(TFacebookFeedItem& FeedItem) { return ReadLikes(FeedItem); }

bool TIWQelCustomFacebook::GetLikes(TFacebookComment& Comment) { return ReadLikes(Comment); }

bool TIWQelCustomFacebook::GetLikes(TFacebookPage& Page) {
  // Sent with the page's own token, so Page must come with its AccessToken filled, as GetPages
  // reads it.
  const auto answer = SendGet(APIBase("{}/insights/page_fans?access_token={}", Page.ID, Token(&Page)));
  const auto insights = answer.Result();
  for (const auto& metric : insights["data"].Elements()) {
    const auto days = metric["values"].Elements();
    // The last entry counts: values of 100 and then 104 give 104. Without entries, or with an
    // empty last value, Likes keeps its number, though the call still succeeds if "data" is an
    // array.
    if (!days.empty() && !days.back()["value"].Text().empty()) Page.Likes = StrTo<int>(days.back()["value"].Text());
  }
  return Reported(answer, insights["data"].IsArray());
}

bool TIWQelCustomFacebook::GetAlbums(TFacebookProfile* AProfile) {
  if (!AProfile) return false;
  const auto address =
      APIBase("{}/albums?fields=id,name,cover_photo,link,description,created_time,updated_time", OrMe(AProfile->ID));
  return ReadData(AProfile->Albums, Normalized(Read(address)));
}

bool TIWQelCustomFacebook::GetAlbums(std::string_view ID) {
  // Only the ID changes; the other details in Profile stay, and a later GetPages asks for the
  // pages of this ID. An empty ID makes the request use "me".
  Profile.ID = ID;
  return GetAlbums(&Profile);
}

bool TIWQelCustomFacebook::GetPictures(TFacebookAlbum& Album) {
  const auto address = APIBase("{}/photos?fields=id,name,link,source,created_time&limit=100", Album.ID);
  return ReadData(Album.Pictures, Normalized(Read(address)));
}

std::string TIWQelCustomFacebook::GetImageURL(std::string_view ImageID) {
  return ImageID.empty() ? "" : Answered(Read(APIBase("{}?fields=id,source", ImageID)), "source");
}

std::string TIWQelCustomFacebook::GetProfilePicture(std::string_view ID, TFaceBookProfilePicture ASize) {
  // Without redirect=false the service would redirect to the image itself instead of describing it
  // in JSON. This request carries no token.
  const auto address = APIBase("{}/picture?redirect=false&type={}", ID, TextOf(PictureSizes, ASize));
  const auto answer = SendGet(address);
  const auto data = answer.Result()["data"];
  Reported(answer, data.IsObject());
  return data["url"].Text();
}

std::string TIWQelCustomFacebook::Post(std::string_view Msg, std::string_view Link, std::string_view Image,
                                       const TFacebookPage* Page) {
  // Empty parts are left out altogether. Encoding keeps an "&" within a message from starting a
  // new field.
  TForm fields;
  fields.AddIf(!Msg.empty(), "&message={}", Encoded(Msg))
      .AddIf(!Link.empty(), "&link={}", Encoded(Link))
      .AddIf(!Image.empty(), "&picture={}", Encoded(Image));
  // The path is "me" for a page as well: the token that Write picks decides in whose name the post
  // appears.
  return Answered(Write(APIBase("me/feed"), fields, Page), "id");
}

std::string TIWQelCustomFacebook::PostImage(std::string_view Msg, const std::string& FileName,
                                            const TFacebookAlbum* Album, const TFacebookPage* Page) {
  // The token travels in the address because the body is multipart and holds the message and the
  // file. Without an album the photo goes to "me".
  const auto answer = SendFile(APIBase("{}/photos?access_token={}", Album ? Album->ID : "me", Token(Page)), {},
                               FileName, hcPostMultiPart, TMultipart().Field("message", Msg).File("source", FileName));
  return Answered(answer, "id");
}

std::string TIWQelCustomFacebook::PostComment(std::string_view ID, std::string_view Msg) {
  return Told(Write(APIBase("{}/comments", ID), TForm().AddIf(!Msg.empty(), "&message={}", Encoded(Msg))));
}

std::string TIWQelCustomFacebook::Like(std::string_view ID) { return Told(Write(APIBase("{}/likes", ID))); }

std::string TIWQelCustomFacebook::UnLike(std::string_view ID) {
  // The Graph API takes a POST with method=delete as a deletion, so the same address serves to
  // like and to unlike.
  return Told(Write(APIBase("{}/likes", ID), TForm("&method=delete")));
}

// An accepted answer whose body yields no JSON is still reported as a failure. The blank answer
// that Write gives without a token comes out as empty text.
std::string TIWQelCustomFacebook::Told(const TAnswer& Answer) {
  // {"id":…}, {"success":true}, or a bare true from the unversioned API
  Reported(Answer, Answer.Accepted() && !Answer.Json().IsAbsent());
  return Answer.Body;
}

}  // namespace kalvern::facebook
