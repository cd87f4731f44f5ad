/*
 * Checks the Foursquare component against scripted answers: a test names the request it expects,
 * supplies the JSON, calls the component and compares the fields that were filled in. An
 * expectation has to be set before the call that sends its request. Requests carry the user's
 * token while one is held and the application's key and secret after it is cleared, so some tests
 * change the token halfway. Results stay in the component or in the passed object between calls,
 * and several checks concern what a later answer keeps or drops.
 */
#include "kalvern/social/foursquare/VOVizodFourSquare.h"
#include "tests/support/ServiceTest.h"

namespace kalvern::test {
namespace {

using namespace foursquare;

const std::string Get = "GET https://api.foursquare.com/v2/";
// The query tail expected while an access token is held. AsApp is the one expected after a test
// has cleared FToken_Access.
const std::string AsUser = "oauth_token=acc3ss&v=20140806";
const std::string AsApp = "client_id=KEY&client_secret=s3cret&v=20140806";

// Holds edge cases beside the plain values: a null crossStreet, a second photo group whose item is
// empty, and two specials whose types differ only in the case of one letter. ReadsAVenueInPlace
// depends on them, so a change here alters its expected counts and types.
const std::string Cafe = R"({"id":"v1","name":"Café","rating":8.5,"canonicalUrl":"page","url":"site",
  "contact":{"phone":"555"},"location":{"address":"Quay 1","crossStreet":null,"lat":51.05,"lng":-3.5,
    "postalCode":"9000","city":"Ghent","state":"OV","country":"Belgium","cc":"BE"},
  "stats":{"checkinsCount":1,"usersCount":2,"tipCount":3},"hereNow":{"count":4},
  "photos":{"groups":[{"items":[{"prefix":"p/","suffix":"/a.jpg"}]},{"items":[{}]}]},
  "categories":[{"id":"c1","primary":true}],
  "specials":{"items":[{"id":"s1","title":"Free","message":"tea","description":"daily","finePrint":"one",
    "type":"mayor"},{"type":"Mayor"}]},
  "hours":{"status":"Closed","isOpen":false,"timeframes":[{"includesToday":true,"days":"Mon",
    "open":[{"renderedTime":"9-5"}]}]}})";

const std::string Ann = R"({"id":"u1","firstName":"Ann","lastName":"Lee","homeCity":"Ghent","bio":"short",
  "gender":"female","photo":{"prefix":"u/","suffix":"/a.png"},"friends":{"count":5},"checkins":{"count":6},
  "contact":{"email":"mail","phone":"555","facebook":"fb","twitter":"tw"}})";

// Mixes 1.5 with whole numbers, so coordinates must be read from both kinds of JSON number. The
// corner values all differ, which makes a swapped corner or axis show.
const std::string Geocode = R"("geocode":{"feature":{"name":"Ghent","cc":"BE","geometry":{"center":{"lat":1.5,"lng":2},
  "bounds":{"ne":{"lat":3,"lng":4},"sw":{"lat":5,"lng":6}}}}})";
// The inner category has an empty categories array, which must be read as no subcategories at all.
const std::string CategoryTree = R"("categories":[{"id":"c1","name":"Inn","pluralName":"Inns","shortName":"I",
  "icon":{"prefix":"i/","suffix":".png"},"categories":[{"id":"c2","categories":[]}]}])";
// 1394003289 seconds are 16134 days and 25689 seconds after the start of 1970, which gives 5 March
// 2014, 07:08:09. The gender "none" is expected to become fgUndefined.
const std::string Tips = R"("tips":{"items":[{"id":"t1","text":"Try it","createdAt":1394003289,"like":true,
  "likes":{"count":7},"photo":{"prefix":"p/","suffix":"/t.jpg"},"user":{"id":"u2","gender":"none"}}]})";
// The second photo has a prefix but no suffix. It must still take its place in the list, with an
// empty ImageURL.
const std::string Photos =
    R"("photos":{"items":[{"id":"p1","createdAt":86400,"prefix":"p/","suffix":"/a.jpg"},{"prefix":"p/"}]})";
const std::string CheckIns = R"("checkins":{"items":[{"id":"k1","shout":"hi","createdAt":60,"venue":{"id":"v1"}}]})";

// Takes bare JSON members, separated by commas and without outer braces. An empty text gives a
// successful answer whose response object has no members.
std::string Response(const std::string& members) { return R"({"meta":{"code":200},"response":{)" + members + "}}"; }

// Joins text fields with bars so that one comparison covers them all. An empty field shows as two
// bars in a row, or as a bar at the end.
std::string Row(const auto&... texts) { return Join(TLines{texts...}, "|"); }

class FoursquareTest : public ServiceTest<TKoxQelFourSquare> {
 protected:
  // The ID becomes part of the request path, as in venues/v1/tips, so the expected addresses below
  // rely on it.
  FoursquareTest() { Venue.ID = "v1"; }

  TFourSquareVenue Venue;
};

TEST_F(FoursquareTest, SignsInFromConnectToOnConnected) {
  EXPECT_FALSE(Component.Connect());
  EXPECT_EQ(Web.Destination(),
            "relay https://foursquare.com/oauth2/authorize?client_id=KEY"
            "&redirect_uri=https%3A%2F%2Fapp.test%2F%3Fclientid%3D" +
                RoutingKey() + "&response_type=code");

  // Leaves traces of an earlier user, and one venue, to show what a login clears.
  Component.UserProfile.Email = "of the previous user";
  Component.UserProfile.CheckIns.Add();
  Component.Venues.Add();
  // The first answer holds no token and must raise no event. That is checked by the IsEmpty at the
  // start of the second turn, before the answer with the token is given.
  for (const char* answer : {"{}", R"({"access_token":"acc3ss"})"}) {
    EXPECT_THAT(Events, IsEmpty());
    Component.DoAuth();  // each answer to a login of its own: the first spends its key
    Service
        .Expect(
            "GET https://foursquare.com/oauth2/access_token?client_id=KEY&client_secret=s3cret"
            "&grant_type=authorization_code&redirect_uri=https://app.test/?clientid=" +
            RoutingKey() + "&code=c0de%26")
        .Reply(answer);
    // The code arrives as c0de&, is sent on as c0de%26 and is stored unescaped. A raw ampersand in
    // the request would end the code parameter early.
    Callback({"code=c0de&"}, "clientid");
  }
  EXPECT_THAT(Events, ElementsAre("token", "connected"));
  EXPECT_EQ(Row(Stored("ACCESS_TOKEN"), Stored("AUTH_TOKEN")), "acc3ss|c0de&");
  // A login drops the profile's mail and check-ins, which belong to a user, but keeps the venue
  // list.
  EXPECT_EQ(std::tuple(Component.UserProfile.Email, Component.UserProfile.CheckIns.Count(), Component.Venues.Count()),
            std::tuple("", 0, 1));

  // With a token held, an empty user object is enough for Connect to return true.
  Service.Expect(Get + "users/self?" + AsUser).Reply(Response(R"("user":{})"));
  EXPECT_TRUE(Component.Connect());
}

TEST_F(FoursquareTest, SearchesWithAndWithoutAUser) {
  // The coordinates 1 and 2 don't appear, because a place name was given and near takes their
  // place. The limit of 80 is cut to 50, and a radius of 0 is still sent.
  Service
      .Expect(Get + "venues/search?limit=50&near=" + TrickyEncoded + "&query=" + TrickyInQuery +
              "&radius=0&categoryId=c1,c2&intent=browse&" + AsUser)
      .Headers({})
      .Reply(Response(Geocode + R"(,"venues":[)" + Cafe + ",{}]"));
  // The second venue of the answer is an empty object, so its display name falls back to its
  // index: Item 1.
  EXPECT_EQ(Component.GetNearbyVenues(1, 2, Tricky, Tricky, "c1,c2", 0, 80), "");
  const auto& place = Component.Location;
  EXPECT_EQ(
      Row(place.Summary, place.CountryCode, Component.Venues[0].GetDisplayName(), Component.Venues[1].GetDisplayName()),
      "Ghent|BE|Café|Item 1");
  EXPECT_EQ(std::tie(place.Center.Latitude, place.Bounds.NorthEast.Longitude, place.Bounds.SouthWest.Latitude),
            std::tuple(1.5, 4, 5));

  // The arguments of these belong to the list that they replace.
  Component.FToken_Access.clear();
  // Here the radius of -1 is left out and the limit of -5 becomes 10. Without a place name the
  // coordinates are sent as ll.
  Service.Expect(Get + "venues/search?limit=10&ll=51.05,-3.5&categoryId=c1&" + AsApp)
      .Reply(Response(R"("venues":[{"id":"v/2"}])"));
  EXPECT_EQ(Component.GetNearbyVenues(51.05, -3.5, "", "", Component.Venues[0].Categories[0].ID, -1, -5), "");
  // The slash in the ID v/2 must be escaped as %2F, or it would split the path into one more
  // segment.
  Service.Expect(Get + "venues/v%2F2/similar?" + AsApp).Reply(Response(R"("similarVenues":{"items":[{"id":"v3"}]})"));
  EXPECT_EQ(Component.GetSimilarVenues(Component.Venues[0].ID), "");
  EXPECT_EQ(Component.Venues[0].ID, "v3");
}

TEST_F(FoursquareTest, ReadsAVenueInPlace) {
  // Each call reads into the same Venue, so a later answer shows what it overwrites and what it
  // leaves from the one before.
  const auto read = [&](const std::string& venue) {
    Service.Expect(Get + "venues/v1?sort=recent&" + AsUser).Reply(Response(R"("venue":)" + venue));
    return Component.GetVenue(&Venue);
  };
  // The null crossStreet of the answer must empty this text, and the tip must go although the
  // answer has no tips.
  Venue.CrossStreet = "earlier";
  Venue.Tips.Add();
  EXPECT_EQ(read(Cafe), "");
  EXPECT_EQ(Row(Venue.URL, Venue.Website, Venue.Phone, Venue.Address, Venue.CrossStreet, Venue.PostalCode, Venue.City,
                Venue.State, Venue.Country, Venue.CountryCode, Venue.Photos[0].ImageURL),
            "page|site|555|Quay 1||9000|Ghent|OV|Belgium|BE|p/100x100/a.jpg");
  EXPECT_THAT((std::vector{Venue.Rating, Venue.Latitude, Venue.Longitude}), ElementsAre(8.5, 51.05, -3.5));
  // Two photo groups with one item each yield a single photo, and the tip added above is gone.
  EXPECT_THAT((std::vector{Venue.CheckInsCount, Venue.UsersCount, Venue.TipCount, Venue.HereNowCount,
                           Venue.Photos.Count(), Venue.Tips.Count()}),
              ElementsAre(1, 2, 3, 4, 1, 0));
  const auto& offer = Venue.Specials[0];
  const auto& monday = Venue.Hours.TimeFrames[0];
  EXPECT_EQ(Row(offer.ID, offer.Title, offer.Summary, offer.Description, offer.FinePrint, Venue.Hours.Status,
                monday.Days, monday.Open[0].Time),
            "s1|Free|tea|daily|one|Closed|Mon|9-5");
  // Types are matched by exact case: "mayor" gives fpMayor, while "Mayor" falls to fpOther.
  EXPECT_EQ(std::tie(offer.SpecialType, Venue.Specials[1].SpecialType, Venue.Hours.IsOpen, monday.IncludesToday,
                     Venue.Categories[0].Primary),
            std::tuple(fpMayor, fpOther, fiClosed, true, true));

  // Assign copies only part of a venue: the city arrives, but rating, photos and opening hours
  // keep their initial values.
  TFourSquareVenue copy;
  copy.Assign(Venue);
  EXPECT_EQ(std::tuple(copy.City, copy.Rating, copy.Photos.Count(), copy.Hours.Status), std::tuple("Ghent", 0, 0, ""));

  // An absent city and a null latitude keep their old values, whereas absent lists are emptied.
  // The country code is also accepted under the name countrycode, and isOpen given as text counts
  // as fiUnknown.
  read(R"({"location":{"lat":null,"countrycode":"NL"},"hours":{"isOpen":"true"}})");
  EXPECT_EQ(std::tie(Venue.City, Venue.Latitude, Venue.CountryCode, Venue.Hours.IsOpen),
            std::tuple("Ghent", 51.05, "NL", fiUnknown));
  EXPECT_EQ(Venue.Photos.Count() + Venue.Categories.Count() + Venue.Specials.Count() + Venue.Hours.TimeFrames.Count(),
            0);
  // A fraction where a count belongs isn't rounded. The conversion error passes through GetVenue
  // to the caller.
  EXPECT_THROW(read(R"({"stats":{"tipCount":1.5}})"), EConvertError);
}

TEST_F(FoursquareTest, ReadsTheCategoryTree) {
  Service.Expect(Get + "venues/categories?" + AsUser).Reply(Response(CategoryTree));
  EXPECT_EQ(Component.GetCategories(), "");
  auto& inn = Component.Categories[0];
  ASSERT_TRUE(inn.SubCategories);
  const auto& below = (*inn.SubCategories)[0];
  // The icon address is put together from the prefix, bg_32 and the suffix.
  EXPECT_EQ(Row(inn.ID, inn.Summary, inn.PluralName, inn.ShortName, inn.IconURL, below.ID),
            "c1|Inn|Inns|I|i/bg_32.png|c2");
  EXPECT_FALSE(below.SubCategories);
  // The source lives inside the target's own subcategories. Assign must therefore not release that
  // tree while copying, and the tree is still there afterwards.
  inn.Assign(below);
  EXPECT_TRUE(inn.ID == "c2" && inn.SubCategories);
}

TEST_F(FoursquareTest, ReadsTipsAndPhotosInTheWantedSize) {
  // The two sizes become the width and height between prefix and suffix, here 36x500.
  Service.Expect(Get + "venues/v1/tips?" + AsUser + "&limit=500&offset=20&sort=popular").Reply(Response(Tips));
  EXPECT_EQ(Component.GetTips(&Venue, ftPopular, 500, 20, fs36px, fs500px), "");
  const auto& tip = Venue.Tips[0];
  EXPECT_EQ(Row(tip.ID, tip.Summary, tip.ImageURL, tip.User.ID), "t1|Try it|p/36x500/t.jpg|u2");
  EXPECT_EQ(std::tie(tip.Created, tip.Liked, tip.LikesCount, tip.User.Gender),
            std::tuple(TDateTime(2014, 3, 5, 7, 8, 9), true, 7, fgUndefined));
  // Without arguments neither limit nor offset is sent and the order is recent. An answer without
  // tips empties the list.
  Service.Expect(Get + "venues/v1/tips?" + AsUser + "&sort=recent").Reply(Response(""));
  Component.GetTips(&Venue);
  EXPECT_EQ(Venue.Tips.Count(), 0);

  // A limit of 201 is left out of the photo request although 500 was passed on for tips. When
  // fsOriginal is one of the two sizes, it replaces the whole pair, so 300 doesn't appear.
  Service.Expect(Get + "venues/v1/photos?group=venue&" + AsUser + "&offset=1").Reply(Response(Photos));
  EXPECT_EQ(Component.GetPhotos(&Venue, 201, 1, fs300px, fsOriginal), "");
  EXPECT_EQ(Row(Venue.Photos[0].ID, Venue.Photos[0].ImageURL, Venue.Photos[1].ImageURL), "p1|p/original/a.jpg|");
  EXPECT_EQ(Venue.Photos[0].Created, TDateTime(1970, 1, 2));
}

TEST_F(FoursquareTest, ReadsUsersWithoutMixingThem) {
  TFourSquareUserProfile other;
  // The passed profile has no ID yet, so the request is for self and the answer must reach
  // Component.UserProfile. Once an ID is set, the answer goes to the passed profile and leaves
  // Ann's data alone.
  Service.Expect(Get + "users/self?" + AsUser).Reply(Response(R"("user":)" + Ann));
  EXPECT_EQ(Component.GetUserProfile(&other), "");
  other.ID = Tricky;
  Service.Expect(Get + "users/" + TrickyInPath + "?" + AsUser).Reply(Response(R"("user":{"firstName":"Bo"})"));
  EXPECT_EQ(Component.GetUserProfile(&other), "");
  const auto& me = Component.UserProfile;
  EXPECT_EQ(Row(me.ID, me.FirstName, me.LastName, me.HomeCity, me.Bio, me.ImageURL, me.Email, me.PhoneNumber,
                me.FacebookID, me.TwitterID, other.FirstName, other.LastName),
            "u1|Ann|Lee|Ghent|short|u/100x100/a.png|mail|555|fb|tw|Bo|");
  EXPECT_EQ(std::tie(me.Gender, me.FriendsCount, me.CheckInsCount), std::tuple(fgFemale, 5, 6));

  Component.UserProfile.CheckIns.Add();
  // The answer names a different user, so the mail and check-ins of u1 must not remain under u2.
  Service.Expect(Get + "users/self?" + AsUser).Reply(Response(R"("user":{"id":"u2"})"));
  Component.GetUserProfile();
  EXPECT_EQ(std::tuple(me.ID, me.Email, me.CheckIns.Count()), std::tuple("u2", "", 0));
}

TEST_F(FoursquareTest, ChecksIn) {
  // The token travels both in the query and in the bearer header, and the body stays empty.
  Service
      .Expect("POST https://api.foursquare.com/v2/checkins/add?" + AsUser + "&venueId=" + TrickyInQuery +
              "&shout=" + TrickyEncoded)
      .Headers({BearerHeader})
      .Body("");
  Component.CheckIn(Tricky, Tricky);
  Service.Expect(Get + "users/self/checkins?v=20140806&sort=newestfirst&oauth_token=acc3ss").Reply(Response(CheckIns));
  EXPECT_EQ(Component.GetCheckIns(), "");
  const auto& visit = Component.UserProfile.CheckIns[0];
  EXPECT_EQ(Row(visit.ID, visit.Comment, visit.Venue.ID, visit.GetDisplayName()), "k1|hi|v1|Item 0");
  EXPECT_EQ(visit.Created, TDateTime(1970, 1, 1, 0, 1));
}

TEST_F(FoursquareTest, GivesAnErrorTextForAllButASuccess) {
  const std::string unreadable = " (invalid_answer): \rThe answer could not be read";
  Component.App.SetSecret("CL13NT-s3cret-OfTheApp");  // held, so never shown
  // Each row holds the HTTP status, the answer and the expected text. The code in meta wins over a
  // status of 200, as in the 429 row, but a body claiming 200 doesn't turn a status of 500 into a
  // success. Held tokens and secrets are replaced by *** even inside the server's own words.
  for (const auto& [status, answer, error] : std::vector<std::tuple<int, std::string, std::string>>{
           {400, R"({"meta":{"code":400,"errorType":"param_error","errorDetail":"Bad ?oauth_token=acc3ss"}})",
            "Error 400 (param_error): \rBad ?oauth_token=***"},
           {401, R"({"meta":{"code":401,"errorType":"invalid_auth","errorDetail":"CL13NT-s3cret-OfTheApp refused"}})",
            "Error 401 (invalid_auth): \r*** refused"},
           {200, R"({"meta":{"code":429}})", "Error 429 (): \r"},
           {502, "Bad Gateway", "Error 502" + unreadable},
           {200, R"({"response":{"categories":[{}]}})", "Error 200" + unreadable},
           {500, Response(CategoryTree), "Error 500" + unreadable}}) {
    // The added entry makes the count of 0 below meaningful: a failed read empties the list.
    Component.Categories.Add();
    Service.Expect(Get + "<*>").Reply(status, answer);
    EXPECT_EQ(Component.GetCategories(), error);
    EXPECT_EQ(Component.Categories.Count(), 0);
  }
}

TEST_F(FoursquareTest, SendsNothingWithoutWhatACallNeeds) {
  // No request is expected anywhere in this test. A null target, an empty venue ID, or a user call
  // without a token ends before sending and gives an empty text, not an error.
  EXPECT_EQ(Component.GetVenue(nullptr) + Component.GetTips(nullptr) + Component.GetPhotos(nullptr), "");
  Component.CheckIn("");
  Component.FToken_Access.clear();
  Component.CheckIn("v1");
  EXPECT_EQ(Component.GetUserProfile(), "");
  // With neither token nor key left, the public reads stop as well. The venue list keeps its
  // entry, since a call that sends nothing doesn't clear it.
  Component.App.SetKey("");
  Component.Venues.Add();
  EXPECT_EQ(Component.GetCategories() + Component.GetNearbyVenues(0, 0) + Component.GetSimilarVenues("v1") +
                Component.GetVenue(&Venue) + Component.GetTips(&Venue) + Component.GetPhotos(&Venue),
            "");
  EXPECT_EQ(Component.Venues.Count(), 1);
}

TEST_F(FoursquareTest, SurvivesHostileAnswers) {
  SweepHostileAnswers(Response(R"("venue":)" + Cafe), [&] { Component.GetVenue(&Venue); });
  // The sample holds both venues and similarVenues, so the same answer has something to read for
  // both calls.
  SweepHostileAnswers(Response(Geocode + R"(,"venues":[{}],"similarVenues":{"items":[{}]})"), [&] {
    Component.GetSimilarVenues("v1");
    Component.GetNearbyVenues(0, 0, "Ghent");
  });
  SweepHostileAnswers(Response(CategoryTree), [&] { Component.GetCategories(); });
  SweepHostileAnswers(Response(Tips), [&] { Component.GetTips(&Venue); });
  SweepHostileAnswers(Response(Photos), [&] { Component.GetPhotos(&Venue); });
  SweepHostileAnswers(Response(CheckIns), [&] { Component.GetCheckIns(); });
  SweepHostileAnswers(Response(R"("user":)" + Ann), [&] {
    Component.TestTokens();
    Component.GetUserProfile();
  });
  SweepHostileAnswers(R"({"access_token":"acc3ss"})", [&] { LoginAgain({"code=c0de"}, "clientid"); });
}

}  // namespace
}  // namespace kalvern::test
