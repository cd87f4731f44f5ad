/*
 * Checks the Twitter component against scripted HTTP exchanges: the three-step OAuth login, signed
 * reads and writes, paging, and the model classes on their own. Get expects a signed API read,
 * while BeginLogin and FinishLogin play the two halves of a login, with the callback in between.
 * Signatures, nonces and timestamps differ from run to run, so the expected texts hold wildcards
 * there and ExpectValidSignatures checks the signatures afterwards. The component's profile, lists
 * and paging cursor carry over between the calls of a test, and several tests depend on that. The
 * last two tests need no service and feed JSON directly to the model.
 */
#include "kalvern/social/twitter/VOVizodTwitter.h"
#include "tests/support/FailedCalls.h"

namespace kalvern::test {
namespace {

using namespace twitter;

const std::string Api = "https://api.twitter.com/1.1/";
const std::string OAuth = "https://api.twitter.com/oauth/";
// The header that an API call carries once there is an access token. Nonce, timestamp and
// signature are left open because they change with each request.
const std::string Signed =
    R"(Authorization: OAuth oauth_consumer_key="KEY",oauth_signature_method="HMAC-SHA1",oauth_timestamp="<*>",)"
    R"(oauth_nonce="<*>",oauth_signature="<*>",oauth_version="1.0",oauth_token="acc3ss")";
// The token requests send their OAuth parameters in the query instead of a header. This is the
// part that both of them start with; what follows differs.
const std::string OAuthSet =
    "oauth_consumer_key=KEY&oauth_nonce=<*>&oauth_signature_method=HMAC-SHA1&oauth_timestamp=<*>";
const std::string RequestToken = "oauth_token=REQ&oauth_token_secret=r3quest-s3cret";
const std::string AccessToken = "oauth_token=acc3ss&oauth_token_secret=acc3ss-s3cret";
// Some tests send this without setting an error status, so the component has to notice the errors
// member in the body.
const std::string Refusal = R"({"errors":[{"code":89,"message":"Invalid token"}]})";

/// With the characters on which signers disagree.
const std::string Text = Tricky + " ~*=😀";
// The blank becomes %20, the tilde %7E, the asterisk %2A and the equals sign %3D; the emoji is
// encoded as its four UTF-8 bytes, F0 9F 98 80.
const std::string TextEncoded = TrickyEncoded + "%20%7E%2A%3D%F0%9F%98%80";

// The ID is the largest signed 64-bit number, which a detour through a double would change. The
// third media item has no address, and the user holds an empty status of its own.
const std::string Status = R"({"id_str":"9223372036854775807","text":"hi ä","favorited":true,"source":"web",
  "in_reply_to_user_id_str":"5","in_reply_to_screen_name":null,"in_reply_to_status_id_str":"6","retweet_count":7,
  "favorite_count":8,"geo":{"type":"Point","coordinates":[51.5,-0.25]},"created_at":"Wed Aug 27 13:08:45 +0000 2008",
  "entities":{"media":[{"media_url":"one"},{"media_url":"two"},{}]},"user":{"screen_name":"bob","status":{}}})";
// The ID is the largest unsigned 64-bit number, out of reach of a signed type. The url is null,
// and "protected" is a string instead of a boolean.
const std::string User = R"({"id":18446744073709551615,"id_str":"18446744073709551615","screen_name":"ann","name":"Ann",
  "location":"Ghent","description":"about","profile_image_url":"image","listed_count":1,"followers_count":2,
  "friends_count":3,"statuses_count":4,"url":null,"geo_enabled":true,"protected":"true","time_zone":"Brussels",
  "created_at":"Mon Jan 02 03:04:05 +0000 2012","status":)" +
                         Status + '}';

// Joins the IDs with the text between two objects: 9 and 8 give [{"id_str":"9"},{"id_str":"8"}].
// An empty list still gives one tweet, with an empty ID.
std::string Tweets(const TLines& ids) { return R"([{"id_str":")" + Join(ids, R"("},{"id_str":")") + R"("}])"; }

std::string IDs(const auto& list) {
  TLines ids;
  for (const auto& item : list) ids.push_back(std::to_string(item.ID));
  return Join(ids, ",");
}

class TwitterTest : public ServiceTest<TKoxQelTwitter> {
 protected:
  // Friends, timelines, mentions and searches send nothing while the screen name is empty, so each
  // test starts with one.
  TwitterTest() { Component.Profile.ScreenName = "me"; }

  TExpectation& Get(const std::string& resource) { return Service.Expect("GET " + Api + resource).Headers({Signed}); }

  // Runs the login up to the point where the user is sent away. An answer without the secret lets
  // a test stop it there.
  void BeginLogin(const std::string& answer = RequestToken) {
    Service.Expect("GET " + OAuth + "request_token?<*>").Reply(answer);
    Component.DoAuth();
  }
  // The expectation has to come first, since the callback itself triggers the exchange of the
  // verifier for the access token.
  void FinishLogin(int status, const std::string& answer) {
    Service.Expect("GET " + OAuth + "access_token?<*>").Reply(status, answer);
    Callback({"oauth_token=REQ", "oauth_verifier=c0de"}, "clientid");
  }
};

TEST_F(TwitterTest, SignsInFromConnectToOnConnected) {
  // Without tokens Connect has to begin a login; with them it would check the account instead, as
  // it does at the end of this test.
  Component.ClearTokens();
  // Must be gone after the login, which is why an empty name is expected below.
  Component.Profile.Name = "the previous user";
  // The plus sign has to be encoded in the callback address, or it would be read back as a blank.
  // The slash and the query with the routing key are added by the component.
  Web.URL = "https://app.test/~a+b";
  Service
      .Expect("GET " + OAuth + "request_token?" + OAuthSet +
              "&oauth_version=1.0&oauth_signature=<*>&oauth_callback=https://app.test/~a%2Bb/?clientid=<*>")
      .Headers({})
      .Reply("oauth_token=R%2BQ&oauth_token_secret=r3quest%2Ds3cret&oauth_callback_confirmed=true");
  EXPECT_FALSE(Component.Connect());
  // The token R+Q was sent as R%2BQ, decoded and must be encoded again here. The callback is now a
  // parameter value, so its slashes, tilde and question mark are encoded too.
  EXPECT_EQ(Web.Destination(), "relay " + OAuth +
                                   "authorize?oauth_token=R%2BQ&oauth_callback=https%3A%2F%2Fapp.test%2F%7Ea%2Bb%2F%"
                                   "3Fclientid%3D" +
                                   RoutingKey());

  // Strays with the key: they redeem nothing, so the genuine callback that follows still completes.
  Callback({"oauth_token=another", "oauth_verifier=c0de"}, "clientid");
  // The token is right this time, but there is no verifier to redeem.
  Callback({"oauth_token=R+Q"}, "clientid");
  // The verifier c0de~*&%41 must arrive unchanged: the ampersand becomes %26, so that it does not
  // end the parameter, and the percent sign %25, so that %41 is not taken for an A.
  Service
      .Expect("GET " + OAuth + "access_token?" + OAuthSet +
              "&oauth_token=R%2BQ&oauth_verifier=c0de~*%26%2541&oauth_version=1.0&oauth_signature=<*>")
      .Headers({})
      .Reply("user_id=5000000000&" + AccessToken + "&screen_name=ann");
  // The second round is the user reloading the callback page. One exchange is expected, and each
  // event may appear only once.
  for (int loads = 0; loads < 2; ++loads) Callback({"oauth_token=R+Q", "oauth_verifier=c0de~*&%41"}, "clientid");
  EXPECT_THAT(Events, ElementsAre("token", "connected", "login ok"));
  // The user ID is too large for 32 bits and has to come through whole.
  EXPECT_THAT((TLines{Component.LoginID, Component.LoginUsername, Component.Profile.Name}),
              ElementsAre("5000000000", "ann", ""));
  EXPECT_EQ(Stored("ACCESS_TOKEN") + ' ' + Stored("ACCESS_TOKEN_SECRET"), "acc3ss acc3ss-s3cret");
  ExpectKeySpent("clientid");

  // With the tokens stored, the same call now verifies the account and returns true at once.
  Get("account/verify_credentials.json").Reply(User);
  EXPECT_TRUE(Component.Connect());
  ExpectValidSignatures();
}

// Five logins fail: one lacks the token secret at the start, one is denied by the user, and three
// get a bad answer to the exchange. Each adds one "denied", which makes the five expected below.
TEST_F(TwitterTest, ReportsEachWayInWhichALoginFails) {
  BeginLogin("oauth_token=REQ");
  // Without the secret the login cannot be finished, so the user must not be sent to the
  // authorisation page.
  EXPECT_THAT(Web.SentTo, IsEmpty());
  BeginLogin();
  Callback({"denied=REQ", "oauth_token=REQ", "oauth_verifier=c0de"}, "clientid");
  // A refused exchange spends the key: each login is begun again.
  for (const auto& answer : {std::pair{200, AccessToken + "&user_id=1"},
                             {200, "a=b&user_id=1&screen_name=ann"},
                             {401, AccessToken + "&user_id=1&screen_name=ann"}}) {
    BeginLogin();
    // The three answers lack the screen name, lack the tokens, or are complete but come with
    // status 401.
    FinishLogin(answer.first, answer.second);
  }
  // Takes the events out and leaves the list empty, so that the last case is compared on its own.
  EXPECT_EQ(std::exchange(Events, {}), TLines(5, "denied"));
  EXPECT_THAT(Component.FToken_Access + Stored("ACCESS_TOKEN"), IsEmpty());

  // An empty screen name differs from a missing one: the tokens are accepted and reported, and the
  // login fails only after that.
  BeginLogin();
  FinishLogin(200, AccessToken + "&user_id=1&screen_name=");
  EXPECT_THAT(Events, ElementsAre("token", "connected", "login failed"));
}

TEST_F(TwitterTest, TakesNoCutTokenAnswerForALogin) {
  BeginLogin();
  // What came before the connection was cut: the secret is shortened.
  Service.Expect("GET " + OAuth + "access_token?<*>")
      .Reply("user_id=1&screen_name=ann&oauth_token=acc3ss&oauth_token_secret=acc3")
      .End(CutWithoutLength);
  // The shortened answer has all the fields and reads like a good one; only the broken connection
  // gives it away. Whether the callback throws is left open, the checks below are what counts.
  Thrown([&] { Callback({"oauth_token=REQ", "oauth_verifier=c0de"}, "clientid"); });
  EXPECT_THAT(Events, testing::Not(testing::Contains(testing::AnyOf("token", "connected", "login ok"))));
  // A shortened secret that got stored would make later signatures wrong, so neither the members
  // nor the store may hold one.
  EXPECT_THAT(Component.FToken_Access + Component.FToken_Access_Secret + Stored("ACCESS_TOKEN_SECRET"), IsEmpty());
}

TEST_F(TwitterTest, ALoginForgetsThePreviousUsersLists) {
  Get("friends/ids.json?<*>").Reply(R"({"ids":[1],"next_cursor_str":"0"})");
  Component.GetFriends();
  Get("search/tweets.json?<*>").Reply(R"({"statuses":[{}]})");
  // Points to a list that the component owns. It must stay valid over the login and be empty
  // afterwards.
  const auto* hits = Component.Search("x");
  Component.Followers.Add();
  Component.Statuses.Add();
  Component.Mentions.Add();
  BeginLogin();
  FinishLogin(200, AccessToken + "&user_id=1&screen_name=ann");
  EXPECT_THAT((std::vector{Component.Friends.Count(), Component.Followers.Count(), Component.Statuses.Count(),
                           Component.Mentions.Count(), hits->Count()}),
              testing::Each(0));
  // The cursor "0" had marked the end of the previous user's friends. The login resets it, so that
  // the new user's list can be paged from the start.
  EXPECT_TRUE(Component.HasNextFriends());
}

TEST_F(TwitterTest, ReadsTheAccount) {
  Get("account/verify_credentials.json").Reply(User);
  EXPECT_TRUE(Component.GetAccountInfo());
  Get("account/verify_credentials.json").Reply(Refusal);
  EXPECT_FALSE(Component.GetAccountInfo());
  // An array where an object belongs makes GetAccountInfo throw, while TestTokens turns the same
  // answer into false.
  Get("account/verify_credentials.json").Reply("[]");
  EXPECT_THROW(Component.GetAccountInfo(), EInvalidCast);
  Get("account/verify_credentials.json").Reply("[]");
  EXPECT_FALSE(Component.TestTokens());

  // The failed reads above must have left the profile as the first answer filled it.
  const auto& me = Component.Profile;
  EXPECT_EQ(me.ID, UINT64_MAX);
  EXPECT_THAT((TLines{me.ScreenName, me.Name, me.Location, me.Description, me.ImageURL, me.URL, me.TimeZone}),
              ElementsAre("ann", "Ann", "Ghent", "about", "image", "", "Brussels"));
  EXPECT_THAT((std::vector{me.ListedCount, me.FollowersCount, me.FriendsCount, me.StatusCount}),
              ElementsAre(1, 2, 3, 4));
  // "protected" came as the string "true", which does not count as a boolean, so the flag stays
  // false.
  EXPECT_TRUE(me.GeoEnabled && !me.IsProtected);
  EXPECT_EQ(me.CreatedAt, TDateTime(2012, 1, 2, 3, 4, 5));

  const auto& tweet = *me.Status;
  EXPECT_THAT((std::vector{tweet.ID, tweet.InReplyToID, tweet.InReplyToStatusID}), ElementsAre(INT64_MAX, 5, 6));
  // The last media item that has an address wins: "two" replaces "one", and the empty third item
  // changes nothing.
  EXPECT_THAT((TLines{tweet.Text, tweet.Source, tweet.InReplyToScreenName, tweet.MediaURL, tweet.User.ScreenName}),
              ElementsAre("hi ä", "web", "", "two", "bob"));
  EXPECT_EQ(std::tuple(tweet.Favorited, tweet.Retweets, tweet.Favorites), std::tuple(true, 7, 8));
  EXPECT_EQ(std::pair(tweet.GeoCoordinate.Latitude, tweet.GeoCoordinate.Longitude), std::pair(51.5, -0.25));
  // A user inside a tweet gets no status, even when the answer has one. This ends the nesting of
  // profile, status and user.
  EXPECT_EQ(tweet.User.Status, nullptr);
}

TEST_F(TwitterTest, ReadsTheRateLimitsThatTheAnswerHas) {
  // The answer says nothing about this limit, so the 99 must survive the call.
  Component.AppRateLimit.StatusesLookupLimit = 99;
  Get("application/rate_limit_status.json?resources=users,search,statuses").Reply(R"({"resources":{
    "users":{"/users/lookup":{"limit":180,"remaining":179}},"search":{"/search/tweets":{"limit":450,"remaining":3}},
    "statuses":{"/statuses/show/:id":{"limit":15}}}})");
  Component.GetAppRateLimit();
  const auto& rate = Component.AppRateLimit;
  EXPECT_THAT((std::vector{rate.UserProfileLookupLimit, rate.UserProfileLookupRemaining, rate.UserSearchLimit,
                           rate.UserSearchRemaining, rate.StatusesShowLimit, rate.StatusesLookupLimit}),
              ElementsAre(180, 179, 450, 3, 15, 99));
  ExpectValidSignatures();
}

// Friends and followers share one cursor. Starting either list sends -1 again, and the end of one
// list is the end for both.
TEST_F(TwitterTest, PagesFriendsAndFollowersWithOneCursor) {
  Component.Profile.ScreenName = Text;
  const auto page = [&](const std::string& kind, const std::string& cursor, const std::string& answer) {
    Get(kind + "/ids.json?cursor=" + cursor + "&screen_name=" + TextEncoded).Reply(answer);
  };
  // A leftover that the first page must remove, or the count below would be 3.
  Component.Friends.Add();
  // An ID of 0 is skipped and one given as a string is accepted, which leaves two of the three.
  page("friends", "-1", R"({"ids":[1234567890123456789,0,"2"],"next_cursor_str":"77"})");
  EXPECT_EQ(Component.GetFriends(), 2);
  // A failed restart returns -1 but keeps the list and the cursor, so the next page can still be
  // fetched with 77.
  page("friends", "-1", Refusal);
  EXPECT_EQ(Component.GetFriends(), -1);
  EXPECT_TRUE(Component.HasNextFriends());
  page("friends", "77", R"({"ids":[3],"next_cursor_str":"0"})");
  // The result is the size of the whole list, 2 + 1, not the size of the page.
  EXPECT_EQ(Component.GetNextFriends(), 3);
  EXPECT_FALSE(Component.HasNextFollowers());
  EXPECT_EQ(IDs(Component.Friends), "1234567890123456789,2,3");
  EXPECT_EQ(Component.Friends.Find("1234567890123456789"), &Component.Friends[0]);

  page("followers", "-1", R"({"ids":[4],"next_cursor_str":"88"})");
  page("followers", "88", R"({"ids":[5],"next_cursor_str":"0"})");
  Component.GetFollowers();
  Component.GetNextFollowers();
  EXPECT_EQ(IDs(Component.Followers), "4,5");
  ExpectValidSignatures();
}

// No expectation is set up: the calls have to return before they send anything, with -1 for the
// counts and null for the search.
TEST_F(TwitterTest, SendsNothingWithoutAScreenName) {
  Component.Profile.ScreenName = "";
  EXPECT_THAT((std::vector{Component.GetFriends(), Component.GetStatuses(), Component.GetMentions()}),
              testing::Each(-1));
  EXPECT_EQ(Component.Search("x"), nullptr);
}

TEST_F(TwitterTest, LooksUpAProfile) {
  TTwitterProfile profile;
  Get("users/lookup.json?user_id=18446744073709551615").Reply('[' + User + ']');
  EXPECT_TRUE(Component.GetProfileInfo("18446744073709551615", profile));
  // An error status, an empty list, and an error status with a profile in its body. None of them
  // may overwrite the profile read before.
  for (const TReply& failure : {TReply{404, Refusal}, TReply{200, "[]"}, TReply{500, R"([{"screen_name":"x"}])"}}) {
    Get("users/lookup.json?user_id=18446744073709551615").Reply(failure.Status, failure.Body);
    EXPECT_FALSE(Component.GetProfileInfo(profile));
    EXPECT_EQ(profile.ScreenName, "ann");
  }
}

TEST_F(TwitterTest, LooksUpAListInBatchesOfForty) {
  TProfileList list;
  // 41 entries make two batches, by position: entries 0 to 39, then entry 40. The ID 0 is left out
  // of the address, so the first request asks for 1 to 39.
  for (int id = 0; id <= 40; ++id) list.Add().ID = id;
  // In the first round the first batch fails. The second one is sent and used all the same, but
  // the result is false.
  for (const int firstStatus : {503, 200}) {
    Get("users/lookup.json?user_id=1,2,<*>,38,39")
        .Reply(firstStatus, R"([{"id":2,"id_str":"2","name":"Two"},{"id":99},{"name":"Nobody"}])");
    Get("users/lookup.json?user_id=40").Reply(R"([{"id":40,"id_str":"40","name":"Forty"}])");
    EXPECT_EQ(Component.GetProfileListInfo(list), firstStatus == 200);
    // Answers are matched by ID. The profile without one must not land in list[0], whose ID is 0;
    // its empty name in the sum shows that it does not.
    EXPECT_EQ(list[0].Name + list[2].Name + list[40].Name, firstStatus == 200 ? "TwoForty" : "Forty");
  }
  ExpectValidSignatures();
}

// Negative bounds and IDs are left out, while 0 is sent. A user ID above 0 or a user name selects
// user_timeline. The count is capped at 100 and a negative one becomes 100; with max_id one more
// is asked for, so -5 gives 101 and 20 gives 21.
TEST_F(TwitterTest, AsksForTheTimelineThatItsArgumentsName) {
  const struct {
    int Count;
    std::int64_t SinceID, MaxID, UserID;
    std::string UserName, Resource;
  } cases[] = {
      {0, -1, -1, -1, "", "home_timeline.json?count=0"},
      {101, 0, -1, 0, "", "home_timeline.json?count=100&since_id=0&user_id=0"},
      {-5, -5, 0, 5000000000, "", "user_timeline.json?count=101&max_id=0&user_id=5000000000"},
      {20, 3, 9, -1, Tricky + "~*",
       "user_timeline.json?count=21&max_id=9&since_id=3&screen_name=" + TrickyInQuery + "~*"},
  };
  // The list grows from call to call and the result is its total size, so the same tweet counts
  // again each time.
  for (int total = 0; const auto& row : cases) {
    Get("statuses/" + row.Resource).Reply(Tweets({"4"}));
    EXPECT_EQ(Component.GetStatuses(row.Count, row.SinceID, row.MaxID, row.UserID, row.UserName), ++total);
  }
  Get("statuses/home_timeline.json?count=20").Reply(Refusal);
  EXPECT_EQ(Component.GetStatuses(), -1);
  ExpectValidSignatures();
}

// The service includes the tweet named by max_id, so three are requested for two wanted. When 9
// comes first it is dropped, leaving 7 and 6; when 8 comes first it is kept and the surplus 6 is
// cut, leaving 8 and 7.
TEST_F(TwitterTest, SkipsTheFirstTweetOnlyWhenItIsTheBound) {
  for (const auto* first : {"9", "8"}) {
    Get("statuses/mentions_timeline.json?count=3&max_id=9").Reply(Tweets({first, "7", "6"}));
    Component.GetMentions(2, -1, 9);
  }
  EXPECT_EQ(IDs(Component.Mentions), "7,6,8,7");
}

TEST_F(TwitterTest, Searches) {
  // Two are wanted below 9, so the count is 3, and the 9 itself is taken out of the result.
  Get("search/tweets.json?count=3&max_id=9&q=" + TextEncoded + "&since_id=1")
      .Reply(R"({"statuses":)" + Tweets({"9", "8"}) + '}');
  EXPECT_EQ(IDs(*Component.Search(Text, 2, 1, 9)), "8");
  Get("search/tweets.json?count=100&q=").Reply(400, Refusal);
  // A refused search gives an empty list, not null. The count of 500 is cut to 100, and the
  // negative since_id is not sent.
  EXPECT_EQ(Component.Search("", 500, -5)->Count(), 0);
  ExpectValidSignatures();
}

TEST_F(TwitterTest, Writes) {
  const auto post = [&](const std::string& resource, const TLines& headers, const std::string& body) {
    Service.Expect("POST " + Api + resource).Headers(headers).Body(body).Reply(R"({"id_str":"42"})");
  };
  post("statuses/update.json", {Signed, FormHeader}, "include_entities=true&status=" + TextEncoded + "&trim_user=true");
  EXPECT_EQ(Component.Tweet(Text), "42");
  // The text has a zero byte in the middle. The length is passed explicitly, as the literal would
  // otherwise end at that byte, and the byte has to be sent as %00.
  post("statuses/update.json", {Signed, FormHeader}, "include_entities=true&status=a%00b&trim_user=true");
  EXPECT_EQ(Component.Tweet({"a\0b", 3}), "42");
  post("direct_messages/new.json", {Signed, FormHeader}, "text=" + TextEncoded + "&screen_name=b%26b");
  EXPECT_EQ(Component.DirectMessage(Text, "b&b"), "42");
  // The ID is part of the address, so there is neither a body nor a form header.
  post("statuses/retweet/1234567890123456789.json", {Signed}, "");
  EXPECT_EQ(Component.Retweet(1234567890123456789), "42");
  // In a multipart body the text goes out raw. Only the quote in the file name is encoded, as %22,
  // since it would end the quoted name.
  post("statuses/update_with_media.json", {Signed, MultipartHeader},
       "--AaB03x\r\nContent-Disposition: form-data; name=\"status\"\r\n\r\n" + Text +
           "\r\n--AaB03x\r\nContent-Disposition: form-data; name=\"media[]\"; filename=\"a%22.png\"\r\n"
           "Content-Type: application/octet-stream\r\n\r\nPNG\r\n--AaB03x--\r\n");
  EXPECT_EQ(Component.TweetWithMedia(Text, Folder.Write("a\".png", "PNG")), "42");

  // The file cannot be read, so the result is empty and no request goes out.
  EXPECT_EQ(Component.TweetWithMedia(Text, Folder.Path("missing.png")), "");
  // An empty text drops the status parameter altogether instead of sending it without a value.
  Service.Expect("POST " + Api + "statuses/update.json")
      .Body("include_entities=true&trim_user=true")
      .Reply(403, Refusal);
  EXPECT_EQ(Component.Tweet(""), "");
  ExpectValidSignatures();
}

// The reason told is built from the HTTP status, the service's own code and its message: 429 with
// code 88 reads "HTTP 429 88: Rate limit exceeded".
TEST_F(TwitterTest, TellsWhyACallFailed) {
  // Twitter's error codes and responses.
  const TFailedAnswer answers[] = {
      {"a throttle",
       {429, R"({"errors":[{"code":88,"message":"Rate limit exceeded"}]})"},
       "HTTP 429 88: Rate limit exceeded"},
      {"a revoked token",
       {401, R"({"errors":[{"code":89,"message":"Invalid or expired token"}]})"},
       "HTTP 401 89: Invalid or expired token"},
      {"an outage", {503, R"({"errors":[{"code":130,"message":"Over capacity"}]})"}, "HTTP 503 130: Over capacity"},
      ProxyPage,
  };
  // The rows compare results as text, so booleans and numbers are converted first.
  const auto yes = [](bool b) { return b ? "true" : "false"; };
  const auto media = Folder.Write("cat.jpg", "jpeg");
  // After the call, a row gives the result for the good answer and the one for a failed answer.
  // GetAppRateLimit returns nothing and leaves the old figures in place on failure, so both of its
  // values are 179.
  const TCallRow reads[] = {
      {"GetAccountInfo",
       "GET " + Api + "account/verify_credentials.json",
       {200, R"({"screen_name":"me"})"},
       [&] { return yes(Component.GetAccountInfo()); },
       "true",
       "false"},
      {"GetAppRateLimit",
       "GET " + Api + "application/rate_limit_status.json?resources=users,search,statuses",
       {200, R"({"resources":{"search":{"/search/tweets":{"limit":180,"remaining":179}}}})"},
       [&] {
         Component.GetAppRateLimit();
         return std::to_string(Component.AppRateLimit.UserSearchRemaining);
       },
       "179",
       "179"},
      {"GetFriends",
       "GET " + Api + "friends/ids.json?cursor=-1&screen_name=me",
       {200, R"({"ids":[5]})"},
       [&] { return std::to_string(Component.GetFriends()); },
       "1",
       "-1"},
      {"GetProfileInfo",
       "GET " + Api + "users/lookup.json?user_id=7",
       {200, R"([{"id_str":"7","screen_name":"bob"}])"},
       [&] {
         TTwitterProfile bob;
         return yes(Component.GetProfileInfo(7, bob));
       },
       "true",
       "false"},
      {"GetProfileListInfo",
       "GET " + Api + "users/lookup.json?user_id=7",
       {200, R"([{"id":7,"screen_name":"bob"}])"},
       [&] {
         TProfileList list;
         list.Add().ID = 7;
         return yes(Component.GetProfileListInfo(list));
       },
       "true",
       "false"},
      {"GetStatuses",
       "GET " + Api + "statuses/home_timeline.json?count=20",
       {200, Tweets({"1"})},
       [&] {
         // GetStatuses returns the size of the list, which would otherwise grow with each repeated
         // call.
         Component.Statuses.Clear();
         return std::to_string(Component.GetStatuses());
       },
       "1",
       "-1"},
      {"Search",
       "GET " + Api + "search/tweets.json?count=20&q=x",
       {200, R"({"statuses":)" + Tweets({"1"}) + "}"},
       [&] { return std::to_string(Component.Search("x")->Count()); },
       "1",
       "0"},
      {"TweetWithMedia",
       "POST " + Api + "statuses/update_with_media.json",
       {200, R"({"id_str":"5"})"},
       [&] { return Component.TweetWithMedia("hi", media); },
       "5",
       ""},
  };
  ExpectEachFailureTold(Component, reads, answers);
  ExpectUnreadFileTold(Component, Folder.Path("missing"),
                       [&] { return Component.TweetWithMedia("hi", Folder.Path("missing")); });
  const TCallRow writes[] = {
      {"Tweet",
       "POST " + Api + "statuses/update.json",
       {200, R"({"id_str":"5"})"},
       [&] { return Component.Tweet("hi"); },
       "5",
       ""},
      {"Retweet",
       "POST " + Api + "statuses/retweet/4.json",
       {200, R"({"id_str":"5"})"},
       [&] { return Component.Retweet(4); },
       "5",
       ""},
      {"DirectMessage",
       "POST " + Api + "direct_messages/new.json",
       {200, R"({"id_str":"5"})"},
       [&] { return Component.DirectMessage("hi", "bob"); },
       "5",
       ""},
  };
  ExpectEachFailureTold(Component, writes, answers);
}

TEST_F(TwitterTest, SurvivesHostileAnswers) {
  SweepHostileAnswers(User, [&] { Component.GetAccountInfo(); });
  SweepHostileAnswers(R"([{"id":1,"id_str":"1"}])", [&] {
    // The sweep before this one lets its answers overwrite the profile. Without a screen name
    // GetStatuses would send nothing and the sweep would test less than it seems to.
    Component.Profile.ScreenName = "me";
    TProfileList list;
    list.Add().ID = 1;
    Component.GetProfileListInfo(list);
    Component.GetProfileInfo(list[0]);
    // The bound equals the ID in the answer, so the step that drops the first tweet is run as
    // well.
    Component.GetStatuses(1, -1, 1);
  });
  // One object holds the members that all four calls look for, so each of them finds its part in
  // the same answer.
  SweepHostileAnswers(R"({"id_str":"1","ids":[1],"statuses":[{}],"resources":{"users":{"/users/search":{"limit":1}}}})",
                      [&] {
                        Component.GetFriends();
                        Component.Search("x", 1, -1, 1);
                        Component.GetAppRateLimit();
                        Component.Tweet("x");
                      });
  SweepHostileAnswers(RequestToken + "&user_id=1&screen_name=ann", [&] {
    Component.DoAuth();
    // A damaged answer can leave another request token behind, and the callback would then be
    // ignored as a stray. Setting it makes the exchange take place in each round.
    Component.FToken_Auth = "REQ";
    Callback({"oauth_token=REQ", "oauth_verifier=c0de"}, "clientid");
  });
}

TEST(TwitterModel, KeepsWhatAnAnswerDoesNotTell) {
  TTWitterStatus tweet;
  tweet.FromJSON(TJSONValue::Parse(Status));
  // The type must be exactly "Point" and there must be two coordinates. Anything else leaves the
  // position as it was.
  for (const auto* geo : {R"({"type":"point","coordinates":[1,2]})", R"({"type":"Point","coordinates":[1,2,3]})"}) {
    tweet.FromJSON(TJSONValue::Parse(std::string(R"({"geo":)") + geo + '}'));
    EXPECT_EQ(tweet.GeoCoordinate.Latitude, 51.5);
  }
  // A null position clears the coordinates, whereas a null user keeps the old one. The missing
  // text becomes empty, but media address and creation time stay.
  tweet.FromJSON(TJSONValue::Parse(R"({"geo":null,"user":null})"));
  EXPECT_EQ(tweet.GeoCoordinate.Latitude, 0);
  EXPECT_THAT((TLines{tweet.Text, tweet.MediaURL, tweet.User.ScreenName}), ElementsAre("", "two", "bob"));
  EXPECT_EQ(tweet.CreatedAt, TDateTime(2008, 8, 27, 13, 8, 45));
}

TEST(TwitterModel, CopiesByValue) {
  // The profile built with true never holds a status, not even after an assignment from one that
  // does.
  TTwitterProfile source, assigned, reference(true);
  source.FromJSON(TJSONValue::Parse(User));
  const auto copy = source;
  assigned.Assign(source);
  reference = source;
  // Assigning a status to itself must not wipe it before it is read.
  source.Status->Assign(*source.Status);
  EXPECT_EQ(source.Status->User.ScreenName, "bob");
  // The status sits behind a pointer; the copies show the old text only if each has a status of
  // its own.
  source.Status->Text = "changed";
  EXPECT_THAT((TLines{copy.Status->Text, copy.Status->User.ScreenName}), ElementsAre("hi ä", "bob"));
  // Assign takes over the status and its text but not the user inside it, while the copy made by
  // the constructor has that user too.
  EXPECT_THAT((TLines{assigned.Name, assigned.Status->Text, assigned.Status->User.ScreenName}),
              ElementsAre("Ann", "hi ä", ""));
  EXPECT_TRUE(reference.Name == "Ann" && !reference.Status);
}

}  // namespace
}  // namespace kalvern::test
