/*
 * Checks the Places client against scripted HTTP answers: a test states the request it expects and
 * the reply, calls Component, then compares the fields read. Search() is the usual start; it fills
 * Items with two places and leaves a next page waiting. A next page appends to Items, while a new
 * search replaces them. Searches report through Component.LastError, which paging, Autocomplete
 * and GetDetails must leave alone.
 */
#include "kalvern/personal/gplaces/VOVizodGPlaces.h"
#include "tests/support/FailedCalls.h"

namespace kalvern::test {
namespace {

using namespace gplaces;

const std::string Api = "GET https://maps.googleapis.com/maps/api/place/";
// The ampersands in the token and the place id must go out encoded, n&1 as n%261, or they would
// split the query. The second place shows what a null name and a missing rating turn into.
const std::string Page = R"({"status":"OK","next_page_token":"n&1","results":[
  {"place_id":"p&1","name":"Da Enzo","icon":"i","vicinity":"Rome","rating":4.5,"types":["food","bar"],
   "geometry":{"location":{"lat":41.9,"lng":12.5}},"opening_hours":{},"photos":[{"photo_reference":"r"}]},
  {"name":null,"opening_hours":{"open_now":false}}]})";
const std::string Details = R"({"status":"OK","result":{"formatted_address":"Via 1, Rome","website":"w",
  "international_phone_number":"+39","address_components":[{"long_name":"Via 1"},{"long_name":"Rome"}]}})";
const std::string Predictions = R"({"predictions":[{"description":"pizza"},{"description":"pisa"}]})";
/// Not Google's answer, so it says nothing about the next page.
const std::string Gateway = "<html>";

class GPlacesTest : public ServiceTest<TKoxQelGPlaces> {
 protected:
  GPlacesTest() { Component.App.SetKey("s3cret"); }

  // The reference points into Component.Items. Tests still use it after further pages were
  // appended, so growing the list must not move its elements; a new search ends its life.
  TGPlacesItem& Search() {
    Service.Expect(Api + "textsearch/json?query=pizza%20in%20rome&key=s3cret").Headers({JSONHeader}).Reply(Page);
    EXPECT_TRUE(Component.SearchByText("pizza in rome"));
    return Component.Items[0];
  }
};

TEST_F(GPlacesTest, SearchesAndPages) {
  const auto& place = Search();
  // opening_hours without open_now counts as open, as here. With open_now false, or without
  // opening_hours as in Items[2] below, the place counts as closed.
  EXPECT_EQ(std::tie(place.Title, place.Icon, place.Vicinity, place.Rating, place.Lat, place.Long, place.Open),
            std::tuple("Da Enzo", "i", "Rome", "4.5", 41.9, 12.5, true));
  EXPECT_EQ(std::tie(place.Types, place.Photos[0].Reference), std::tuple(TStringList{"food", "bar"}, "r"));
  const auto& closed = Component.Items[1];
  EXPECT_EQ(std::tie(closed.Title, closed.Rating, closed.Open), std::tuple("", "/", false));

  ASSERT_TRUE(Component.HasNextPage());
  Service.Expect(Api + "nearbysearch/json?pagetoken=n%261&key=s3cret").Reply(R"({"results":[{}]})");
  Component.GetNextPlacesPage();
  EXPECT_FALSE(Component.HasNextPage());
  EXPECT_FALSE(Component.Items[2].Open);

  Component.LastError = "old";
  Service.Expect(Api + "nearbysearch/json?location=41.9,12.5&radius=500&types=&key=s3cret")
      .Reply(R"({"status":"ZERO_RESULTS"})");
  // SearchNearby takes the longitude first, but the address has the latitude first: 41.9,12.5.
  // ZERO_RESULTS is a success that empties Items and clears the old error.
  EXPECT_TRUE(Component.SearchNearby(place.Long, place.Lat));
  EXPECT_EQ(std::tuple(Component.Items.Count(), Component.LastError), std::tuple(0, ""));
}

TEST_F(GPlacesTest, ARefusalGivesNoPlaceAndNoNextPage) {
  const auto address = Api + "textsearch/json?query=" + TrickyEncoded + "&key=s3cret&type=" + TrickyEncoded;
  // The first entry fixes the tuple type for the others. The error column applies to a new search,
  // where the key inside Google's message must come out as ***.
  for (const auto& [status, answer, error] :
       {std::tuple{200, R"({"status":"REQUEST_DENIED","error_message":"Bad key=s3cret"})", "Bad key=***"},
        {200, R"({"status":"OVER_QUERY_LIMIT","results":[{}],"next_page_token":"n"})", "OVER_QUERY_LIMIT"},
        {500, R"({"results":[{}]})", "HTTP 500"},
        {200, Gateway.c_str(), "old"}}) {
    Search();
    Component.LastError = "old";
    Service.Expect(Api + "nearbysearch<*>").Reply(status, answer);
    Component.GetNextPlacesPage();
    // The two places already read stay. A refusal or HTTP 500 drops the token and so ends the
    // paging, while the unreadable Gateway answer keeps it for another try.
    EXPECT_EQ(std::tuple(Component.Items.Count(), Component.HasNextPage(), Component.LastError),
              std::tuple(2, answer == Gateway, "old"));

    Search();
    Component.LastError = "old";
    Service.Expect(address).Reply(status, answer);
    EXPECT_FALSE(Component.SearchByText(Tricky, Tricky));
    EXPECT_EQ(std::tuple(Component.Items.Count(), Component.HasNextPage(), Component.LastError),
              std::tuple(0, false, error));
  }
}

TEST_F(GPlacesTest, ReadsDetailsAndCompletes) {
  auto& place = Search();
  // The repeated answer shows that Parts is replaced, not appended to: it still has two entries.
  // After NOT_FOUND the values read before remain.
  for (const auto& answer : TLines{Details, Details, R"({"status":"NOT_FOUND","result":{}})"}) {
    Service.Expect(Api + "details/json?placeid=p%261&key=s3cret").Headers({JSONHeader}).Reply(answer);
    EXPECT_EQ(&Component.Items[1].GetDetails(place), &place);
    EXPECT_EQ(std::tie(place.Address.FormattedAddress, place.Address.Parts, place.Phone, place.Website),
              std::tuple("Via 1, Rome", TStringList{"Via 1", "Rome"}, "+39", "w"));
  }
  TGPlacesItem().GetDetails(place);

  Service.Expect(Api + "queryautocomplete/json?input=" + TrickyEncoded + "&key=s3cret").Reply(Predictions);
  EXPECT_EQ(Component.Autocomplete(Tricky), "pizza");
}

// The searches keep their own LastError text; these report through LastErrorDetail and the base's LastError.
TEST_F(GPlacesTest, TellsWhyAReadFailed) {
  // The Places API's status codes: Google refuses with 200 and says why in "status" and "error_message".
  const TFailedAnswer answers[] = {
      {"a throttle",
       {200, R"({"error_message":"You have exceeded your daily request quota for this API.",)"
             R"("html_attributions":[],"results":[],"status":"OVER_QUERY_LIMIT"})"},
       "HTTP 200 OVER_QUERY_LIMIT: You have exceeded your daily request quota for this API."},
      {"a revoked key",
       {200, R"({"error_message":"The provided API key is invalid.","html_attributions":[],"results":[],)"
             R"("status":"REQUEST_DENIED"})"},
       "HTTP 200 REQUEST_DENIED: The provided API key is invalid."},
      {"an outage",
       {200, R"({"html_attributions":[],"results":[],"status":"UNKNOWN_ERROR"})"},
       "HTTP 200 UNKNOWN_ERROR"},
      {"a 503", {503, "<html><title>Error 503 (Server Error)!!1</title></html>"}, "HTTP 503"},
      ProxyPage,
  };
  auto& place = Search();
  // A row ends with the call, its result on success and its result on failure. Refusals drop the
  // token, so the paging row accepts any token.
  const TCallRow reads[] = {
      {"GetNextPlacesPage",
       Api + "nearbysearch/json?pagetoken=<*>&key=s3cret",
       {200, Page},
       [&] {
         const auto before = Component.Items.Count();
         Component.GetNextPlacesPage();
         return std::to_string(Component.Items.Count() - before);
       },
       "2",
       "0"},
      {"Autocomplete",
       Api + "queryautocomplete/json?input=pi&key=s3cret",
       {200, Predictions},
       [&] { return Component.Autocomplete("pi"); },
       "pizza",
       ""},
      // Finding nothing is no failure.
      {"Autocomplete of nothing",
       Api + "queryautocomplete/json?input=pi&key=s3cret",
       {200, R"({"predictions":[],"status":"ZERO_RESULTS"})"},
       [&] { return Component.Autocomplete("pi"); },
       "",
       ""},
      {"GetDetails",
       Api + "details/json?placeid=p%261&key=s3cret",
       {200, Details},
       [&] {
         place.GetDetails(place);
         // Leaves a mark in Phone: a later failed read that writes nothing gives "mine" back, a
         // good one "+39".
         return std::exchange(place.Phone, "mine");
       },
       "+39",
       "mine"},
  };
  Component.LastError = "the search's";
  ExpectEachFailureTold(Component, reads, answers);
  EXPECT_EQ(Component.LastError, "the search's");
}

TEST_F(GPlacesTest, SurvivesHostileAnswers) {
  auto& place = Search();
  SweepHostileAnswers(Details, [&] { place.GetDetails(place); });
  SweepHostileAnswers(Predictions, [&] { Component.Autocomplete("p"); });
  // This sweep comes last because SearchNearby replaces Items, after which place must not be used.
  SweepHostileAnswers(Page, [&] {
    Component.SearchNearby(1, 2);
    Component.GetNextPlacesPage();
  });
}

}  // namespace
}  // namespace kalvern::test
