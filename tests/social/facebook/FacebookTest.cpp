/*
 * Drives the Facebook component against scripted answers: a test names the request it expects and
 * the reply to give, then checks results, lists, events or log lines. Sign-in runs from Connect or
 * DoAuth through a callback with a code, the exchange of that code for a token, and a read of the
 * profile. FacebookTest skips this by writing token and profile ID straight into the component,
 * while FacebookHeldTest signs in for real, because its tests are about which credentials the
 * component remembers and masks. The tables near the end pair calls with failed answers.
 */
#include "kalvern/social/facebook/VOVizodFacebook.h"
#include "tests/support/FailedCalls.h"

namespace kalvern::test {
namespace {

using namespace facebook;

const std::string Graph = "https://graph.facebook.com/";
const std::string Api = Graph + "v2.4/";
const std::string Token = "access_token=acc3ss";
// The field lists are matched as text, so their order counts. This one ends in "&" so that a token
// can follow directly; FeedOfSeven already ends in the token, so paging parameters are added after
// it.
const std::string ProfileFields =
    "?fields=email,name,first_name,last_name,middle_name,link,id,gender,birthday,website,relationship_status,timezone,"
    "locale,verified,updated_time,location,hometown,significant_other&";
const std::string FeedOfSeven =
    "7/feed?fields=message,id,picture,link,name,caption,description,created_time,updated_time,story,object_id,likes,"
    "comments,to,from&" +
    Token;
const std::string AlbumFields = "/albums?fields=id,name,cover_photo,link,description,created_time,updated_time&";
// Carries an empty "data" and an "id" beside the error, so a method that reads those without
// looking for the error first would empty a list or return "1".
const std::string Refusal = R"({"error":{"message":"Bad access_token","code":190},"data":[],"id":"1"})";

const std::string User = R"({"id":"7","name":"Ann B Cé","first_name":"Ann","last_name":"Cé","middle_name":"B",
  "link":"link","gender":"male","birthday":"01/02/1990","email":"mail","website":null,"relationship_status":"Married",
  "timezone":5.5,"locale":"nl_BE","verified":true,"updated_time":"2015-01-02T03:04:05+0000",
  "location":{"id":"1","name":"Ghent"},"hometown":{"name":"Bruges"},"significant_other":{"name":"Bob"}})";
// Every list has one entry and every name differs, so a value that lands in the wrong member shows
// up in the comparison.
const std::string Post = R"({"id":"7_1","message":"text","picture":"image","link":"link","name":"title",
  "caption":"caption","description":"about","story":"story","object_id":"9","created_time":"2015-01-02T03:04:05+0000",
  "updated_time":"2015-02-03T04:05:06+0000","from":{"name":"Ann"},"likes":{"data":[{"name":"Bob"}]},
  "to":{"data":[{"name":"Cy"}]},"comments":{"data":[{"id":"c","message":"yes","user_likes":true,"from":{"name":"Di"}}]}})";

// Wraps comma-separated JSON elements as the list that Graph answers with; an empty string gives
// an empty list, which is a valid answer and not a failure.
std::string Data(const std::string& elements) { return R"({"data":[)" + elements + "]}"; }

// Starts each test as if a user with ID 7 were signed in. The page has a token of its own, so the
// expected requests show which of the two tokens a call chose.
class FacebookTest : public ServiceTest<TKoxQelFacebook> {
 protected:
  FacebookTest() {
    Component.FToken_Auth = "acc3ss";
    Me.ID = "7";
    Page.ID = "88";
    Page.AccessToken = "page-acc3ss";
  }

  // Reads carry their token in the URL, hence the empty list of headers.
  TExpectation& Get(const std::string& resource) { return Service.Expect("GET " + Api + resource).Headers({}); }

  // Plays the second half of a sign-in: scripts the answer to the token exchange, then delivers a
  // code. The expectation has to be in place first, since the callback triggers the exchange.
  void FinishLogin(int status, const std::string& answer) {
    Service.Expect("GET " + Graph + "oauth/access_token?<*>").Reply(status, answer);
    LoginAgain({"code=c0de"}, "clientid");
  }

  // A reference into the component, not a copy: setting Me.ID changes the profile that later calls
  // work on, and lists read for that profile show up here. Page belongs to the fixture and is not
  // in the component's PageList.
  TFacebookProfile& Me = Component.Profile;
  TFacebookPage Page;
};

TEST_F(FacebookTest, SignsInFromConnectToOnConnected) {
  // Without a token Connect has to send the user to the dialog, so it returns false; the last
  // lines of this test show it returning true once a token is there and passes a request.
  Component.ClearTokens();
  // The numeric loopback address must come out as localhost, with its port kept, both in the
  // dialog URL and in the exchange.
  Web.URL = "http://127.0.0.1:8888";
  EXPECT_FALSE(Component.Connect());
  EXPECT_EQ(Web.Destination(),
            "relay https://www.facebook.com/dialog/oauth?client_id=KEY&redirect_uri=http%3A%2F%2Flocalhost%3A8888%2F"
            "%3Fclientid%3D" +
                RoutingKey() +
                "&response_type=code&scope=publish_actions,user_friends,manage_pages,user_posts,user_photos,"
                "user_about_me,user_hometown,user_location,user_likes,user_website,user_relationships,user_birthday");

  // The dialog URL holds the redirect address escaped, the exchange holds it plain. The code is
  // escaped: "c0de&" goes out as c0de%26, as a bare "&" would end the parameter. The token arrives
  // as 1%7Cacc3ss, is stored decoded as 1|acc3ss, and is encoded again in the profile request.
  Service
      .Expect("GET " + Graph + "oauth/access_token?client_id=KEY&redirect_uri=http://localhost:8888/?clientid=" +
              RoutingKey() + "&client_secret=s3cret&code=c0de%26")
      .Reply("access_token=1%7Cacc3ss&expires=5183999");
  Get("me" + ProfileFields + "access_token=1%7Cacc3ss").Reply(User);
  Callback({"code=c0de&"}, "clientid");
  // The order matters to handlers: the token is there before "connected", and "login ok" comes
  // only after the profile was read.
  EXPECT_THAT(Events, ElementsAre("token", "connected", "login ok"));
  ExpectKeySpent("clientid");
  EXPECT_THAT((TLines{Component.LoginID, Component.LoginUsername, Stored("AUTH_TOKEN")}),
              ElementsAre("7", "Ann", "1|acc3ss"));

  // Failure is told by an "error" member, not by the word somewhere in the answer, so a user named
  // "error" still passes.
  Get("me?access_token=1%7Cacc3ss").Reply(R"({"id":"7","name":"error"})");
  EXPECT_TRUE(Component.Connect());
}

TEST_F(FacebookTest, ReportsNoLoginWithoutATokenAndNoUserWithoutAProfile) {
  Component.DoAuth();
  Callback({"error=access_denied"}, "clientid");
  // Four ways to end without a token: a refusal by the user, an error whose message merely
  // contains "access_token=x", a good body under status 400, and an empty token. None may raise an
  // event, and the token that the fixture set must be gone afterwards.
  FinishLogin(200, R"({"error":{"message":"no a=b&access_token=x"}})");
  FinishLogin(400, Token);
  FinishLogin(200, "expires=1&access_token=");
  EXPECT_THAT(Events, IsEmpty());
  EXPECT_THAT(Component.FToken_Auth, IsEmpty());

  Component.DoAuth();
  // The token may also come as JSON. It is accepted, so "token" and "connected" are raised, but
  // the profile request fails and turns the outcome into "login failed".
  Service.Expect("GET " + Graph + "oauth/access_token?<*>").Reply(R"({"access_token":"acc3ss","expires_in":5})");
  Get("me" + ProfileFields + Token).Reply(500);
  // Filled beforehand to show that a new sign-in clears what belonged to the previous user, even
  // when the profile can't be read.
  Component.PageList.Add() = Page;
  Component.FriendList.Add();
  Component.FriendsCount = 1;
  Callback({"code=c0de"}, "clientid");
  EXPECT_THAT(Events, ElementsAre("token", "connected", "login failed"));
  EXPECT_EQ(Component.PageList.Count() + Component.FriendList.Count() + Component.FriendsCount, 0);
}

TEST_F(FacebookTest, LogsOutAndKeepsTheToken) {
  const auto home = Hosts.Facebook.Web + '/';
  // Logging out leaves the home address as the callback address and does not clear the token, so a
  // caller who wants it gone must call ClearTokens.
  Service.Expect("GET https://www.facebook.com/logout.php?next=https%3A%2F%2Fwww.facebook.com<*>%2F&" + Token);
  Component.Logout();
  EXPECT_EQ(Component.App.CallBackURL, home);
  EXPECT_EQ(Component.FToken_Auth, "acc3ss");
}

TEST_F(FacebookTest, SpeaksTheChosenVersion) {
  // Version 1.0 has no path segment of its own, so the request goes straight to the host. An empty
  // object has no error member and therefore counts as a working token.
  for (const auto& [version, path] : {std::pair{av10, ""}, {av21, "v2.1/"}}) {
    Component.SetAPIVersion(version);
    Service.Expect("GET " + Graph + path + "me?" + Token).Reply("{}");
    EXPECT_TRUE(Component.TestTokens());
  }
}

TEST_F(FacebookTest, ReadsAProfile) {
  TFacebookProfile ann;
  Get(TrickyInPath + ProfileFields + Token).Reply(User);
  EXPECT_TRUE(Component.GetProfileInfo(Tricky, ann));
  // The refusal carries the ID "1"; the checks below would show it if a failed read wrote to the
  // profile, which must keep Ann's data.
  Get("7" + ProfileFields + Token).Reply(Refusal);
  EXPECT_FALSE(Component.GetProfileInfo(ann.ID, ann));
  EXPECT_THAT(
      (TLines{ann.FullName, ann.FirstName, ann.LastName, ann.MiddleName, ann.Link, ann.BirthDay, ann.Email, ann.Website,
              ann.RelationShip, ann.Locale, ann.Location.Name, ann.SignificantOther.Name}),
      ElementsAre("Ann B Cé", "Ann", "Cé", "B", "link", "01/02/1990", "mail", "", "Married", "nl_BE", "Ghent", "Bob"));
  EXPECT_EQ(std::tuple(ann.Gender, ann.TimeZone, ann.Verified), std::tuple(fbMale, 5.5, true));

  // Reads a sparse answer over a filled profile. The time zone falls back to -1, the verified flag
  // to false and the missing ID to empty, while the null home town and null time keep their
  // earlier values. The image address also still contains the old 7.
  ann.FromJSON(TJSONValue::Parse(R"({"gender":"MALE","timezone":null,"hometown":null,"updated_time":null})"));
  EXPECT_EQ(std::tuple(ann.Gender, ann.TimeZone, ann.Verified), std::tuple(fbFemale, -1.0, false));
  EXPECT_EQ(ann.ID + ann.HomeTown.Name, "Bruges");
  EXPECT_EQ(ann.UpdatedTime, TDateTime(2015, 1, 2, 3, 4, 5));
  EXPECT_EQ(ann.ImageURL, ReplaceAll(Hosts.Facebook.Graph, "https:", "http:") + "/7/picture");
}

TEST_F(FacebookTest, ReadsFriends) {
  auto& friends = Component.FriendList;
  Get("me/friends?fields=id,name&" + Token)
      .Reply(R"({"data":[{"id":"12","name":"Bob","email":"x"}],"summary":{"total_count":300}})");
  Component.GetFriends();
  // A refused read keeps the friends that are there, although the refusal has an empty "data". The
  // "email" of the first answer is ignored, since it was not among the requested fields.
  Get("12/friends?fields=id,name&" + Token).Reply(Refusal);
  Component.GetFriends(friends[0].ID);
  EXPECT_EQ(friends.Find(12)->FullName + friends[0].Email, "Bob");
  // A real empty list does clear the friends. The count stays 300 because this answer has no
  // summary. The ID passed in belongs to an item of the very list being refilled, so it must stay
  // usable until the request is made.
  Get("12/friends?fields=id,name&" + Token).Reply(Data(""));
  Component.GetFriends(friends[0].ID);
  EXPECT_EQ(std::pair(friends.Count(), Component.FriendsCount), std::pair(0, 300));
}

TEST_F(FacebookTest, ReadsPagesAndTheirFans) {
  Get("7/accounts?" + Token)
      .Reply(Data(R"({"id":"88","name":"Shop","access_token":"page-acc3ss","category":"Store","perms":["A","B"]})"));
  EXPECT_TRUE(Component.GetPages());
  auto& page = Component.PageList[0];
  EXPECT_EQ(page.Summary + page.Category, "ShopStore");
  EXPECT_THAT(TLines(page.Permissions.begin(), page.Permissions.end()), ElementsAre("A", "B"));

  // The result is 3, the last value present: the entry with no values and the one whose value is
  // missing do not overwrite it. The page's own token is sent, and the refusal after it leaves the
  // 3 in place.
  Get("88/insights/page_fans?access_token=page-acc3ss")
      .Reply(Data(R"({"values":[{"value":1}]},{"values":[{"value":2},{"value":3}]},{"values":[]},{"values":[{}]})"));
  EXPECT_TRUE(Component.GetLikes(page));
  Get("88/insights/page_fans?access_token=page-acc3ss").Reply(Refusal);
  EXPECT_FALSE(Component.GetLikes(page));
  EXPECT_EQ(page.Likes, 3);

  // Pages are looked up by profile ID, so an empty one throws before a request is made.
  Me.ID = "";
  EXPECT_EQ(Thrown([&] { Component.GetPages(); }), "No profile ID set. Call GetUserInfo first");
}

TEST_F(FacebookTest, PagesTheFeed) {
  // This item must go when the first page is read: the final count of 3 is one post plus the two
  // appended at offset 20, and the refused read neither adds nor clears.
  Me.Feed.Add();
  Get(FeedOfSeven + "&limit=10").Reply(Data(Post));
  EXPECT_EQ(Component.GetFeed(Me, 10), 1);
  // The limit sent is the page size plus the offset, 10 + 20 = 30, and the start time is written
  // in UTC with milliseconds.
  Get(FeedOfSeven + "&limit=30&since=2015-01-02T03:04:05.000Z&offset=20").Reply(Data("{},{}"));
  EXPECT_EQ(Component.GetFeed(Me, 10, 20, Me.Feed[0].CreatedTime), 2);
  Get(FeedOfSeven).Reply(Refusal);
  EXPECT_EQ(Component.GetFeed(Me), 0);
  ASSERT_EQ(Me.Feed.Count(), 3);

  auto& post = Me.Feed[0];
  EXPECT_THAT((TLines{post.ID, post.Text, post.ImageURL, post.Link, post.Summary, post.Caption, post.Description,
                      post.Story, post.ObjectID}),
              ElementsAre("7_1", "text", "image", "link", "title", "caption", "about", "story", "9"));
  EXPECT_EQ(post.UpdatedTime, TDateTime(2015, 2, 3, 4, 5, 6));
  EXPECT_EQ(post.User.FullName + post.Likes[0].FullName + post.ToUsers[0].FullName + post.Comments[0].User.FullName,
            "AnnBobCyDi");
  EXPECT_TRUE(post.Comments[0].UserLikes);

  // "likes" is an object without "data" and is read as an empty list. "to" is null and "comments"
  // is missing, so both keep the one entry they had.
  post.FromJSON(TJSONValue::Parse(R"({"likes":{"count":1},"to":null})"));
  EXPECT_THAT((std::vector{post.Likes.Count(), post.ToUsers.Count(), post.Comments.Count()}), ElementsAre(0, 1, 1));
}

TEST_F(FacebookTest, CopiesAProfileIntoAndOutOfItsOwnFeed) {
  auto& post = Me.Feed.Add();
  // The source holds the target: the post sits in Me's own feed. The copy must take the feed as it
  // stood, with one post whose user is still blank, or the nesting would never end.
  post.User = Me;
  post.User.Albums.Add().Title = "Trip";
  // Now the target holds the source, and the assignment replaces the feed in which the source
  // lives. The album title shows that it was read before it was destroyed; the reference post must
  // not be used after this line.
  Me = post.User;
  EXPECT_EQ(Me.ID + Me.Albums[0].Title, "7Trip");
  EXPECT_EQ(Me.Feed[0].User.Feed.Count(), 0);
}

TEST_F(FacebookTest, ReadsCommentsAndLikes) {
  TFacebookFeedItem post;
  post.FromJSON(TJSONValue::Parse(Post));
  // The answer replaces the post's comment "c" with "d", so the reference taken below has to come
  // after this call.
  Get("7_1/comments?fields=id,message,created_time,user_likes,from&" + Token)
      .Reply(Data(R"({"id":"d","message":"no"})"));
  EXPECT_TRUE(Component.GetComments(post));
  auto& comment = post.Comments[0];
  // Each answer names the ID it was asked for, so the final check shows that every overload of
  // GetLikes requested its own argument and stored the result there.
  for (const std::string id : {"7", "7_1", "d"})
    Get(id + "/likes?fields=id,name&" + Token).Reply(Data(R"({"name":"of )" + id + "\"}"));
  EXPECT_TRUE(Component.GetLikes(Me) && Component.GetLikes(post) && Component.GetLikes(comment));
  // The body is a valid empty list, so only the status can make this fail; the like read before
  // must survive.
  Get("7_1/likes?fields=id,name&" + Token).Reply(500, Data(""));
  EXPECT_FALSE(Component.GetLikes(post));
  EXPECT_THAT((TLines{comment.Text, Me.Likes[0].Name, post.Likes[0].FullName, comment.Likes[0].FullName}),
              ElementsAre("no", "of 7", "of 7_1", "of d"));
}

TEST_F(FacebookTest, ReadsAlbumsAndPictures) {
  // A null profile returns false without a request, whereas an empty ID stands for the signed-in
  // user and is sent as "me".
  EXPECT_FALSE(Component.GetAlbums(nullptr));
  // The cover photo comes as an object with an ID or as a plain ID, and both forms end up in
  // CoverPhotoID.
  Get("me" + AlbumFields + Token)
      .Reply(Data(R"({"id":"a","name":"Trip","cover_photo":{"id":"123"}},{"cover_photo":"456"})"));
  EXPECT_TRUE(Component.GetAlbums(""));
  auto& album = Me.Albums[0];
  EXPECT_THAT((TLines{album.Title, album.CoverPhotoID, Me.Albums[1].CoverPhotoID}), ElementsAre("Trip", "123", "456"));

  Get("a/photos?fields=id,name,link,source,created_time&limit=100&" + Token)
      .Reply(Data(R"({"id":"p","name":"Sea","link":"page","source":"image"})"));
  EXPECT_TRUE(Component.GetPictures(album));
  const auto& picture = album.Pictures[0];
  EXPECT_THAT((TLines{picture.Caption, picture.Link, picture.ImageURL}), ElementsAre("Sea", "page", "image"));

  // An empty ID gives an empty address and sends nothing.
  EXPECT_EQ(Component.GetImageURL(""), "");
  Get("p?fields=id,source&" + Token).Reply(R"({"source":"large"})");
  EXPECT_EQ(Component.GetImageURL(picture.ID), "large");
  // The profile picture is requested without a token; redirect=false asks for JSON with the
  // address instead of the image itself.
  Get("7/picture?redirect=false&type=large").Reply(R"({"data":{"url":"face"}})");
  EXPECT_EQ(Component.GetProfilePicture("7", ppLarge), "face");

  // Status 200 without a readable error counts as success, even though a form feed is not JSON
  // white space and nothing here can be read as an album. The profile takes the requested ID and
  // its albums are emptied.
  Get("9" + AlbumFields + Token).Reply("{\r\n \" data\": [\f]}");
  EXPECT_TRUE(Component.GetAlbums("9"));
  EXPECT_EQ(std::pair(Me.ID, Me.Albums.Count()), std::pair(std::string("9"), 0));
}

TEST_F(FacebookTest, Writes) {
  const auto post = [&](const std::string& resource, const std::string& body) -> TExpectation& {
    return Service.Expect("POST " + Api + resource).Headers({}).Body(body);
  };
  post("me/feed", Token + "&message=" + TrickyEncoded + "&link=a%2Fb&picture=c%26d").Reply(R"({"id":"7_2"})");
  EXPECT_EQ(Component.Post(Tricky, "a/b", "c&d"), "7_2");
  // Empty parts are left out of the body altogether, so only the token remains. Passing a page
  // swaps in that page's token, though the path stays me/feed.
  post("me/feed", "access_token=page-acc3ss").Reply(Refusal);
  EXPECT_EQ(Component.Post("", "", "", &Page), "");
  // Post picks the ID out of the answer, but PostComment, Like and UnLike return the answer as it
  // came, so their callers have to look for an error in it themselves.
  post(TrickyInPath + "/comments", Token + "&message=" + TrickyEncoded).Reply(R"({"id": "c"})");
  EXPECT_EQ(Component.PostComment(Tricky, Tricky), R"({"id": "c"})");
  post("7_2/likes", Token).Reply("true");
  EXPECT_EQ(Component.Like("7_2"), "true");
  // The removal is sent as a POST with method=delete in the body, so it shares its path with Like.
  post("7_2/likes", Token + "&method=delete").Reply(400, Refusal);
  EXPECT_EQ(Component.UnLike("7_2"), Refusal);

  // Without a user token nothing is sent, not even a post for a page that has a token of its own.
  Component.FToken_Auth = "";
  EXPECT_EQ(Component.Post("x", "", "", &Page) + Component.PostComment("1", "x") + Component.Like("1"), "");
}

TEST_F(FacebookTest, GivesTheWholeAnswerOfAWriteAndMasksOnlyTheLog) {
  const std::string answer =
      R"({"error":{"message":"(#100) Bad access_token=page-t0ken for key='Shoe size'","type":"OAuthException"}})";
  for (const auto* resource : {"7_2/comments", "7_2/likes", "7_2/likes"}) {
    Service.Expect("POST " + Api + resource).Reply(400, answer);
  }
  // Callers get the service's words untouched. Masking belongs to the log line alone, where the
  // values after access_token= and key= are replaced by their names and the quotes around them
  // stay.
  EXPECT_EQ((TLines{Component.PostComment("7_2", ""), Component.Like("7_2"), Component.UnLike("7_2")}),
            TLines(3, answer));
  EXPECT_THAT(LogLines(), testing::Contains(R"(HTTPS POST RESULT:{"error":{"message":"(#100) Bad access_token=*** )"
                                            R"(for key='***'","type":"OAuthException"}})"));
}

/// Signs in with tokens long enough to be real ones, which the service sends percent-encoded.
class FacebookHeldTest : public FacebookTest {
 protected:
  // The profile request is matched with a wildcard because the token differs from test to test.
  void SignIn(const std::string& access) {
    Service.Expect("GET " + Graph + "oauth/access_token?<*>")
        .Reply("access_token=" + TTextHelpers::URLEncode(access) + "&expires=5183999");
    Get("me" + ProfileFields + "access_token=<*>").Reply(User);
    LoginAgain({"code=c0de"}, "clientid");
  }

  std::string Logged(std::string_view text) {
    Component.Log(text);
    return LogLines().back();
  }

  const std::string Access = "AT-7f3K|9qZ/x2Lm", Refresh = "RT-5mQ8wE1vY4", Secret = "S3cretOfTheApp";
};

TEST_F(FacebookHeldTest, LogsNoCredentialThatItHoldsWhereverItStands) {
  Component.App.SetSecret(Secret);
  SignIn(Access);
  Component.FToken_Refresh = Refresh;
  Component.FToken_Access_Secret = "TS-c4Nw8Hq2";
  // Because the held text has an escape in it, it can turn up as held, encoded once more with
  // %252B, or decoded with a plus sign.
  Component.FToken_Auth_Secret = "AS-%2Bq9vR3w";  // as an OAuth 1.0a answer gave it, undecoded
  Component.FToken_Access = "sh0rt-t";            // too short to be told from a word: left to the names around it
  for (const auto& [text, expected] : std::initializer_list<std::pair<std::string, std::string>>{
           {R"({"error":{"message":"Malformed access token AT-7f3K|9qZ/x2Lm","type":"OAuthException","code":190}})",
            R"({"error":{"message":"Malformed access token ***","type":"OAuthException","code":190}})"},
           {R"({"error":"invalid_grant","error_description":"refresh token RT-5mQ8wE1vY4 expired"})",
            R"({"error":"invalid_grant","error_description":"refresh token *** expired"})"},
           {"GET https://graph.facebook.com/v2.4/me?access%5Ftoken=AT-7f3K%7C9qZ%2Fx2Lm&fields=id",
            "GET https://graph.facebook.com/v2.4/me?access%5Ftoken=***&fields=id"},
           {R"({"\u0061ccess_token":"AT-7f3K|9qZ\/x2Lm"})", R"({"\u0061ccess_token":"***"})"},
           {"the client secret S3cretOfTheApp was refused", "the client secret *** was refused"},
           // as the component sends it, as another encoder writes it, and as JSON escapes it
           {"next=https%3A%2F%2Fapp.test%2F%3Ft%3DAT-7f3K%7C9qZ%2Fx2Lm%26x%3D1 AT-7f3K%7c9qZ%2fx2Lm",
            "next=https%3A%2F%2Fapp.test%2F%3Ft%3D***%26x%3D1 ***"},
           {R"({"sent":"AT-7f3K\u007C9qZ/x2Lm","with":"TS-c4Nw8Hq2"}RT-5mQ8wE1vY4)",
            R"({"sent":"***","with":"***"}***)"},
           {"key S3cretOfTheApp&TS-c4Nw8Hq2 / S3cretOfTheApp%26TS-c4Nw8Hq2", "key ***&*** / ***%26***"},
           {"AS-%2Bq9vR3w AS-%252Bq9vR3w AS-+q9vR3w", "*** *** ***"},
           {"%4AT-7f3K|9qZ/x2Lm after what reads as an escape", "%4*** after what reads as an escape"},
           // values that touch, in any of their forms, are one stretch
           {"AT-7f3K|9qZ/x2LmRT-5mQ8wE1vY4 AT-7f3K%7C9qZ%2Fx2LmS3cretOfTheApp", "*** ***"},
           // what only shares a part of a held value, and a short token, stay
           {"AT-7f3K|9qZ/x2L RT-5mQ8wE1vY S3cretOfTheAp sh0rt-t sh0rt-tail", ""},
           {"AT-7f3K%7C9qZ%2Fx2L %S3cretOfTheApX \\RT-5mQ8wE1vY\\4", ""},
       }) {
    // An empty expectation stands for a text that must be logged unchanged.
    EXPECT_EQ(Logged(text), expected.empty() ? text : expected) << text;
  }
  // A value that holds others is masked whole.
  Component.FToken_Refresh = "RT-S3cretOfTheApp-TS-c4Nw8Hq2-9";
  // Masking the shorter values first would leave RT-***-***-9 and show the shape of the token, so
  // the longest match has to win.
  EXPECT_EQ(Logged("refused: RT-S3cretOfTheApp-TS-c4Nw8Hq2-9."), "refused: ***.");
}

TEST_F(FacebookHeldTest, MasksAHeldValueWholeHoweverLong) {
  // Longer than the head that the record keeps of it: where that head stands, the mask goes on to the token's end.
  std::string access = "AT-";
  while (access.size() < 20'000) access += "7f3K|9qZ/x2Lm";
  access.resize(20'000);
  SignIn(access);
  std::string escaped;
  // Builds the token as a JSON writer that escapes slashes would, so it is longer than the held
  // text and cannot be found by a plain comparison.
  for (const char c : access) escaped += c == '/' ? "\\/" : std::string{c};
  for (const auto& [text, expected] : std::initializer_list<std::pair<std::string, std::string>>{
           {"token " + access + " expired", "token *** expired"},
           {"next=https%3A%2F%2Fapp.test%2F%3Ft%3D" + TTextHelpers::URLEncode(access) + "%26x%3D1",
            "next=https%3A%2F%2Fapp.test%2F%3Ft%3D***%26x%3D1"},
           {R"({"sent":")" + escaped + R"(","x":1})", R"({"sent":"***","x":1})"},
           // a log that cut it short, and a text that goes on after it
           {"[" + access.substr(0, 17'000) + "] cut", "[***] cut"},
           {access + "7f3K." + access, "***7f3K.***"},
       }) {
    // The cut text has only 17,000 of the 20,000 characters and is still masked. In the last case
    // the mask runs through "7f3K", which could belong to the token, and stops at the full stop.
    EXPECT_EQ(Logged(text), expected) << text.substr(0, 40);
  }
}

TEST_F(FacebookHeldTest, KeepsMaskingATokenThatWasReplaced) {
  SignIn(Access);
  Service.Expect("GET https://www.facebook.com/logout.php?<*>");
  Component.Logout();
  EXPECT_EQ(Logged("AT-7f3K|9qZ/x2Lm"), "***");
  // The second sign-in overwrites the first token, yet both must be masked, since late messages
  // may still mention the old one.
  SignIn("AT-second-user-42");
  EXPECT_EQ(Logged("AT-7f3K|9qZ/x2Lm AT-second-user-42"), "*** ***");
  // A token that was sent, even with the log off, stays masked once a refresh has replaced it.
  Component.FToken_Refresh = Refresh;
  Component.Logging = false;
  Get("me?access_token=<*>").Reply("{}");
  EXPECT_TRUE(Component.TestTokens());
  // With the old refresh token out of its field, only what was remembered at the request can mask
  // it.
  Component.FToken_Refresh = "RT-replacement-7";
  Component.Logging = true;
  EXPECT_EQ(Logged("RT-5mQ8wE1vY4 RT-replacement-7"), "*** ***");
}

TEST_F(FacebookHeldTest, MasksAHeldValueInTheWordsOfAFailedRequest) {
  SignIn(Access);
  Component.FToken_Refresh = Refresh;
  TMemoryStream stream("x");
  std::string response;
  try {
    // The .invalid domain is reserved and never resolves, so the request fails with the host name,
    // and thus the token, in the error text. That text reaches the caller in the exception,
    // through LastErrorDetail and in the log, and each copy has to be masked.
    Component.HttpsPost("name", Refresh + ".invalid", "/r", {}, stream, response);
    // Without this line the test would pass when no exception came at all.
    ADD_FAILURE() << "nothing thrown";
  } catch (const ETransferError& error) {
    EXPECT_THAT(error.what(), Fits("HttpQueryInfo Error <*>: Could not resolve host: ***.invalid"));
    EXPECT_EQ(error.Detail(), "Could not resolve host: ***.invalid");
  }
  EXPECT_EQ(Component.LastErrorDetail(), "Could not resolve host: ***.invalid");
  EXPECT_THAT(LogLines().back(), Fits("HTTPS ERROR:<*> Could not resolve host: ***.invalid"));
}

TEST_F(FacebookTest, UploadsAPhoto) {
  const auto file = Folder.Write("sea.jpg", "JPEG");
  // An upload has its token in the URL rather than the body, which is a multipart form holding the
  // message and the file.
  Service.Expect("POST " + Api + "me/photos?" + Token)
      .Headers({MultipartHeader})
      .Body("--AaB03x\r\nContent-Disposition: form-data; name=\"message\"\r\n\r\n" + Tricky +
            "\r\n--AaB03x\r\nContent-Disposition: form-data; name=\"source\"; filename=\"sea.jpg\"\r\n"
            "Content-Type: application/octet-stream\r\n\r\nJPEG\r\n--AaB03x--\r\n")
      .Reply(R"({"id":"p"})");
  EXPECT_EQ(Component.PostImage(Tricky, file), "p");
  TFacebookAlbum album;
  album.ID = "a";
  // An album takes the place of "me" in the path, and the page's token that of the user's. A
  // failed upload and an unreadable file both return an empty ID.
  Service.Expect("POST " + Api + "a/photos?access_token=page-acc3ss").Reply(400, Refusal);
  EXPECT_EQ(Component.PostImage("", file, &album, &Page), "");
  EXPECT_EQ(Component.PostImage("", Folder.Path("missing.jpg")), "");
}

TEST_F(FacebookTest, TellsWhyACallFailed) {
  // Facebook's Graph error handling. How Facebook names an error comes second to its message.
  const TFailedAnswer answers[] = {
      {"a throttle",
       {403, R"({"error":{"message":"(#4) Application request limit reached","type":"OAuthException",)"
             R"("is_transient":true,"code":4,"fbtrace_id":"A1"}})"},
       "HTTP 403 <*>: (#4) Application request limit reached"},
      {"a revoked token",
       {400, R"({"error":{"message":"Error validating access token: The user has not authorized application 1.",)"
             R"("type":"OAuthException","code":190,"error_subcode":458}})"},
       "HTTP 400 <*>: Error validating access token: The user has not authorized application 1."},
      {"an outage",
       {503, R"({"error":{"message":"(#2) Service temporarily unavailable","type":"OAuthException",)"
             R"("is_transient":true,"code":2}})"},
       "HTTP 503 <*>: (#2) Service temporarily unavailable"},
      ProxyPage,
  };
  const auto yes = [](bool b) { return b ? "true" : "false"; };
  TFacebookFeedItem post;
  post.ID = "7_1";
  TFacebookAlbum album;
  album.ID = "a";
  const auto photo = Folder.Write("cat.jpg", "jpeg");
  // A row gives a name, the request, a good answer, the call, and its result after success and
  // after failure. Results are compared as text, so flags and counts are converted.
  const TCallRow reads[] = {
      {"GetProfileInfo",
       "GET " + Api + "7" + ProfileFields + Token,
       {200, User},
       [&] {
         TFacebookProfile ann;
         return yes(Component.GetProfileInfo("7", ann));
       },
       "true",
       "false"},
      {"GetFriends",
       "GET " + Api + "me/friends?fields=id,name&" + Token,
       {200, Data(R"({"id":"5"})")},
       [&] {
         // GetFriends returns nothing, so the row reads the list instead. The failure column is
         // also "5" because a failed read keeps the friends from before.
         Component.GetFriends();
         return Component.FriendList[0].ID;
       },
       "5",
       "5"},
      {"GetPages",
       "GET " + Api + "7/accounts?" + Token,
       {200, Data(R"({"id":"88"})")},
       [&] { return yes(Component.GetPages()); },
       "true",
       "false"},
      {"GetFeed",
       "GET " + Api + FeedOfSeven,
       {200, Data(Post)},
       [&] { return std::to_string(Component.GetFeed(Me)); },
       "1",
       "0"},
      {"GetComments",
       "GET " + Api + "7_1/comments?fields=id,message,created_time,user_likes,from&" + Token,
       {200, Data(R"({"id":"c"})")},
       [&] { return yes(Component.GetComments(post)); },
       "true",
       "false"},
      {"GetLikes",
       "GET " + Api + "7/likes?fields=id,name&" + Token,
       {200, Data(R"({"id":"9"})")},
       [&] { return yes(Component.GetLikes(Me)); },
       "true",
       "false"},
      {"GetLikes of a page",
       "GET " + Api + "88/insights/page_fans?access_token=page-acc3ss",
       {200, Data(R"({"values":[{"value":3}]})")},
       [&] { return yes(Component.GetLikes(Page)); },
       "true",
       "false"},
      {"GetAlbums",
       "GET " + Api + "7" + AlbumFields + Token,
       {200, Data(R"({"id":"a"})")},
       [&] { return yes(Component.GetAlbums(&Me)); },
       "true",
       "false"},
      {"GetPictures",
       "GET " + Api + "a/photos?fields=id,name,link,source,created_time&limit=100&" + Token,
       {200, Data(R"({"id":"p"})")},
       [&] { return yes(Component.GetPictures(album)); },
       "true",
       "false"},
      {"GetImageURL",
       "GET " + Api + "p?fields=id,source&" + Token,
       {200, R"({"id":"p","source":"large"})"},
       [&] { return Component.GetImageURL("p"); },
       "large",
       ""},
      {"GetProfilePicture",
       "GET " + Api + "7/picture?redirect=false&type=large",
       {200, R"({"data":{"url":"face"}})"},
       [&] { return Component.GetProfilePicture("7", ppLarge); },
       "face",
       ""},
      {"PostImage",
       "POST " + Api + "me/photos?" + Token,
       {200, R"({"id":"p2"})"},
       [&] { return Component.PostImage("hi", photo); },
       "p2",
       ""},
  };
  ExpectEachFailureTold(Component, reads, answers);
  ExpectUnreadFileTold(Component, Folder.Path("missing"),
                       [&] { return Component.PostImage("hi", Folder.Path("missing")); });
  // These give Facebook's answer, whatever it is.
  const auto given = [](const std::string&) { return ""; };
  const TCallRow writes[] = {
      {"Post", "POST " + Api + "me/feed", {200, R"({"id":"7_2"})"}, [&] { return Component.Post("hi"); }, "7_2", ""},
      {"PostComment",
       "POST " + Api + "7_1/comments",
       {200, R"({"id":"c2"})"},
       [&] { return given(Component.PostComment("7_1", "hi")); },
       "",
       ""},
      {"Like",
       "POST " + Api + "7_1/likes",
       {200, R"({"success":true})"},
       [&] { return given(Component.Like("7_1")); },
       "",
       ""},
      {"UnLike", "POST " + Api + "7_1/likes", {200, "true"}, [&] { return given(Component.UnLike("7_1")); }, "", ""},
  };
  ExpectEachFailureTold(Component, writes, answers);
}

TEST_F(FacebookTest, SurvivesHostileAnswers) {
  SweepHostileAnswers(Data(Post), [&] { Component.GetFeed(Me); });
  // One answer has the members that all the calls below look for, so a single sweep covers them;
  // the feed has its own sweep above because a post nests much deeper.
  SweepHostileAnswers(R"({"data":[{"cover_photo":{"id":"1"},"perms":["A"],"values":[{"value":1}]}],)"
                      R"("summary":{"total_count":1},"source":"x"})",
                      [&] {
                        TFacebookFeedItem post;
                        TFacebookAlbum album;
                        Component.TestTokens();
                        Component.GetFriends();
                        Component.GetPages();
                        Component.GetComments(post);
                        Component.GetLikes(Me);
                        Component.GetAlbums(&Me);
                        Component.GetPictures(album);
                        Component.GetImageURL("1");
                        Component.GetProfilePicture("1");
                        Component.GetLikes(Page);
                      });
  Component.DoAuth();
  // The same answer serves the token exchange and the profile request, so it needs the members of
  // both.
  SweepHostileAnswers(R"({"access_token":"acc3ss","id":"7","timezone":1,"updated_time":"2015-01-02","hometown":{}})",
                      [&] { Callback({"code=c0de"}, "clientid"); });
}

}  // namespace
}  // namespace kalvern::test
