/*
 * Tests the Pryv component through a scripted service: signing in by way of an access request and
 * a callback, and then reading, writing and deleting events and streams. The user name, kept as
 * the component's extra data, becomes part of the host that these calls go to, so it is checked
 * before a call is made. Events read from a listing come as objects of types such as TPryvValue or
 * TPryvPicture, and an update must send back what the service gave except for what was changed.
 * Reads replace Component.Events and Component.Streams, so references into them last only until
 * the next read.
 */
#include "kalvern/personal/pryv/VOVizodPryv.h"
#include "tests/support/FailedCalls.h"

namespace kalvern::test {
namespace {

using namespace pryv;

const std::string Api = "https://jane.pryv.io/";
const std::string TokenHeader = "Authorization: acc3ss";
const std::string Refusal = R"({"error":{"id":"invalid-access-token"}})";
// The second attachment has neither name nor token; the tests expect the first one to supply the
// file name and the address.
const std::string Picture = R"({"id":"p1","type":"picture/attached","time":1400000000.75,"created":1,"tags":["a"],
  "attachments":[{"id":"a1","fileName":"cat.jpg","readToken":"r-s3cret"},{"id":"a2"}]})";
// The ID "x" occurs twice, once deep inside "a" and later at the top without a name, which shows
// the order in which the search goes.
const std::string Tree = R"({"streams":[{"id":"a","name":"A","parentId":null,"modified":86400.5,"children":[
  {"id":"b","parentId":"a","children":[{"id":"x","name":"deep"}]}]},{"id":"x"}]})";

class PryvTest : public ServiceTest<TKoxQelPryv> {
 protected:
  // The user name makes the host jane.pryv.io that the constant above expects.
  PryvTest() { Component.SetExtraData("jane"); }

  template <class TEvent = TPryvObject>
  TEvent& Read(const std::string& event) {
    // The 7 in front of the event is no object and has to be skipped, so the event lands at index
    // 0. The cast below throws if the component made another type than TEvent.
    Service.Expect("GET " + Api + "events?auth=acc3ss").Headers({}).Reply(R"({"events":[7,)" + event + "]}");
    Component.GetEvents(0);
    return dynamic_cast<TEvent&>(Component.Events[0]);
  }

  /// The compact JSON that an update of `event` sends.
  std::string Written(TPryvObject& event) {
    // The update is refused on purpose: an accepted one could change the event from its answer,
    // and the caller goes on using it.
    Service.Expect("PUT " + Api + "events/" + event.ID).Headers({TokenHeader, JSONHeader}).Reply(400, Refusal);
    Component.UpdateEvent(event);
    return TJSONValue::Parse(Service.Requests().back().Body).ToString();
  }
};

TEST_F(PryvTest, SignsInFromConnectToOnConnected) {
  const std::string page = "https://sw.pryv.io/access/v1/access.html?lang=en&key=c0de";
  Service.Expect("POST https://reg.pryv.io/access")
      .Headers({JSONHeader})
      .Reply(201, R"({"url":")" + Service.Local(page) + R"("})");
  EXPECT_FALSE(Component.Connect());
  EXPECT_EQ(Service.Requests()[0].Body,
            "{\r\"requestingAppId\": \"KEY\",\r\"requestedPermissions\": [\r  {\r    \"streamId\": \"*\",\r"
            "    \"level\": \"manage\"\r  }\r],\r\"languageCode\": \"en\",\r"
            "\"returnURL\": \"http://127.0.0.1:8888/?pryv&state=" +
                RoutingKey() + "\"\r}");
  EXPECT_EQ(Web.Destination(), "relay " + page);
  // The callback brings the token and the user name together. The name differs from the fixture's,
  // so the stored value below can only have come from here.
  Callback({"prYvtoken=acc3ss", "prYvusername=joe-2"});
  EXPECT_THAT(Events, ElementsAre("token", "connected"));
  EXPECT_EQ(Stored("EXTRA_DATA"), "joe-2");
  ExpectKeySpent();

  // With the name emptied, Connect has to take it from the store, which the request to
  // joe-2.pryv.io proves. The profile's name is "error", a word that must not be mistaken for a
  // failed call.
  Component.SetExtraData("");
  Service.Expect("GET https://joe-2.pryv.io/profile/public?auth=acc3ss").Reply(R"({"profile":{"name":"error"}})");
  EXPECT_TRUE(Component.Connect());

  // A refused access request gives no page to open, so the buffer, cleared first, has to stay
  // empty.
  Web.SentTo.clear();
  Service.Otherwise({401, Refusal});
  EXPECT_FALSE(Component.Connect());
  EXPECT_EQ(Web.SentTo, "");
  Service.Otherwise({200, "[]"});
  EXPECT_THROW(Component.DoAuth(), EInvalidCast);
}

TEST_F(PryvTest, AsksForAccessOnlyWithAReturnAddressThatHasAQuery) {
  // The token is set beforehand to show that a refused address leaves an existing sign-in alone.
  Component.FToken_Access = "acc3ss";
  Component.App.CallBackURL = "https://example.com/cb";
  EXPECT_EQ(Thrown([&] { Component.DoAuth(); }),
            "App.CallBackURL needs a query, such as \"?pryv\", for Pryv to add \"&state=\" to");
  EXPECT_THAT(Service.Requests(), IsEmpty());
  EXPECT_EQ(Component.FToken_Access, "acc3ss");

  // A bare "?" is query enough, since "&state=" and the key are simply appended to the address.
  Component.App.CallBackURL = "https://example.com/cb?";
  Service.Expect("POST https://reg.pryv.io/access").Reply(201, R"({"url":"https://sw.pryv.io/access"})");
  Component.DoAuth();
  EXPECT_THAT(Service.Requests()[0].Body, HasSubstr("\"returnURL\": \"https://example.com/cb?&state=" + RoutingKey()));
}

TEST_F(PryvTest, TakesOnlyOneLabelForAUserName) {
  Service.Expect("POST https://reg.pryv.io/access").Reply(201, R"({"url":"https://sw.pryv.io/access"})");
  Component.DoAuth();
  // The log as it stands after the one allowed request; it is compared again at the end to show
  // that nothing more was sent.
  const auto logged = LogLines();
  // The name becomes a host label, so anything that would alter the host is refused: a slash, dot,
  // "@" or colon, a hyphen at either end, a letter outside ASCII, and 64 characters where DNS
  // allows a label 63.
  for (const auto& name : TLines{"", "evil.example/", "a.b", "x@y", "a:1", "-a", "a-", "jäne", std::string(64, 'a')}) {
    Callback({"prYvtoken=acc3ss", "prYvusername=" + name});
    EXPECT_EQ(Component.FToken_Access + Component.GetExtraData(), "") << name;
  }
  // A valid name without a token does not sign in either.
  Callback({"prYvusername=jane"});
  EXPECT_THAT(Events, IsEmpty());

  Component.FToken_Access = "acc3ss";
  Component.SetExtraData("evil.example/");  // as the store does
  TPryvFile event;
  TPryvStreamItem stream;
  // The callback is not the only way in for a name, so each of these calls has to check it for
  // itself and stop before sending.
  EXPECT_FALSE(Component.TestTokens());
  Component.GetStreams();
  Component.GetEvents(1);
  Component.AddEvent(event);
  Component.AddEvent(event, Folder.Write("f", "x"));
  Component.UpdateEvent(event);
  Component.DeleteEvent(event);
  Component.AddStream(stream);
  Component.UpdateStream(stream);
  Component.DeleteStream(stream);
  EXPECT_EQ(LogLines(), logged);
}

TEST_F(PryvTest, FiltersAndPages) {
  const TFixedTime summer("Europe/Brussels", {2014, 7, 1});
  // Puts an event in the list, so that the count of 0 after the refused listing shows that it was
  // cleared.
  Read(Picture);
  // Pages count from zero and are sent as limit times page: 10 x 1 gives skip=10 and 5 x 3 gives
  // skip=15. The first page has no skip, and the default limit is 20.
  for (const auto& query :
       TLines{"&streams[]=a&streams[]=b&tags[]=" + TrickyInQuery + "&limit=10&skip=10&sortAscending=true",
              "&streams[]=a&limit=20", "&fromTime=1400000000&toTime=1400000060&limit=5&skip=15"})
    Service.Expect("GET " + Api + "events?auth=acc3ss" + query).Reply(401, Refusal);
  Component.GetEvents({"a", "b"}, {Tricky}, 10, 1, true);
  EXPECT_EQ(Component.Events.Count(), 0);
  Component.GetEvents({"a"});
  // 18:53:20 in Brussels in May is 16:53:20 UTC, which is 1400000000 seconds; a minute later ends
  // in 060.
  Component.GetEvents(TDateTime(2014, 5, 13, 18, 53, 20), TDateTime(2014, 5, 13, 18, 54, 20), 5, 3);
}

TEST_F(PryvTest, WritesBackWhatItReadAndOnlyWhatChanged) {
  // These members must come back exactly as written: 70.10 with its final zero, all the digits of
  // the latitude, and a null content kept apart from an absent one. A content of "12" must remain
  // a string.
  for (const std::string members : {
           R"("time":1400000000.75,"tags":["a\"b","c"],"type":"note/txt","content":"one\r\ntwo",)",
           R"("type":"note/txt","content":"12",)",
           R"("type":"mass/kg","content":70.10,)",
           R"("type":"pressure/bp","content":{"high":120,"low":[80]},)",
           R"("type":"activity/plain","content":null,)",
           R"("type":"activity/plain",)",
           R"("type":"position/wgs84","content":{"latitude":46.123456789012345,"longitude":6,"altitude":372},)",
           R"("type":"file/attached",)",
       }) {
    auto& event = Read(R"({"id":"e1","streamId":"s",)" + members + R"("description":"old"})");
    event.Description = Tricky;
    // The event's ID is in the address and is left out of the body.
    EXPECT_EQ(Written(event), R"({"streamId":"s",)" + members + R"("description":")" + TrickyInJSON + R"("})");
  }

  auto& mass = Read<TPryvValue>(R"({"time":1400000000.75,"tags":["a"],"type":"mass/kg","content":2.5})");
  // DateTime drops the fraction of 1400000000.75, yet the loop above expects the .75 back as long
  // as the time is not changed.
  EXPECT_EQ(std::tuple(mass.DateTime, mass.AsFloat()), std::tuple(TDateTime(2014, 5, 13, 16, 53, 20), 2.5));
  // 2.5 is not cut down to 2 when read as an integer; the conversion throws.
  EXPECT_THROW(mass.AsInteger(), EConvertError);
  mass.SetAsInteger(42);
  mass.DateTime = {1970, 1, 2};
  mass.Tags.Clear();
  // Midnight on 2 January 1970 is 86400 seconds. Cleared tags are sent as an empty list, since
  // leaving them out would not tell the service to remove them.
  EXPECT_EQ(Written(mass), R"({"streamId":"","time":86400,"tags":[],"type":"mass/kg","content":42,"description":""})");
  // This text is not one JSON value. It has to go out as a quoted string, because put in as it is
  // it would add a member "x" to the event.
  mass.Content = R"(1,"x":2)";
  EXPECT_THAT(Written(mass), HasSubstr(R"("content":"1,\"x\":2")"));
}

TEST_F(PryvTest, CreatesAndDeletesEvents) {
  // Neither a time nor an altitude is set, and the expected body has neither.
  TPryvPosition position;
  position.StreamID = "s";
  position.Tags = {"a", "b"};
  position.Latitude = 46.5;
  position.Longitude = 6.6;
  Service.Expect("POST " + Api + "events")
      .Headers({TokenHeader, JSONHeader})
      .Body(
          "{\r\"streamId\": \"s\",\r\"tags\": [\"a\", \"b\"],\r\"type\": \"position/wgs84\",\r"
          "\"content\": {\"latitude\": 46.5, \"longitude\": 6.6},\r\"description\": \"\"\r}")
      .Reply(201, R"({"event":{"id":"e1","tags":["a","b"],"description":null,"content":{"latitude":47}}})");
  Component.AddEvent(position);
  // The answer is merged in: the latitude it gives replaces the old one, the longitude it lacks is
  // kept, and the null description reads as empty.
  EXPECT_EQ(std::tie(position.ID, position.Tags, position.Description, position.Latitude, position.Longitude),
            std::tuple("e1", TStringList{"a", "b"}, "", 47, 6.6));

  TPryvValue value;
  value.UnitValue = "mass/kg";
  // A value made here is sent as the string "2.5", whereas the mass read as a number above went
  // out as the number 42.
  value.SetAsFloat(2.5);
  Service.Expect("POST <*>")
      .Body("<*>\"type\": \"mass/kg\",\r\"content\": \"2.5\",\r<*>")
      .Reply(400, R"({"event":{"id":"no"}})");
  Component.AddEvent(value);
  // The refusal also carries an event with an ID, which must not be taken over.
  EXPECT_EQ(value.ID, "");

  value.ID = Tricky;
  Service.Expect("DELETE " + Api + "events/" + TrickyInPath).Headers({TokenHeader});
  Component.DeleteEvent(value);
}

TEST_F(PryvTest, UploadsAndDownloadsAttachments) {
  TPryvPicture picture;
  picture.StreamID = "s";
  picture.DateTime = {1970, 1, 2};
  // A file that cannot be read stops the call before any request; none is scripted at this point.
  Component.AddEvent(picture, Folder.Path("missing"));
  Service.Expect("POST " + Api + "events")
      .Headers({TokenHeader, MultipartHeader})
      .Body(
          "--AaB03x\r\nContent-Disposition: form-data; name=\"message\"\r\nContent-Type: application/json\r\n\r\n"
          "{\r\"streamId\": \"s\",\r\"type\": \"picture/attached\",\r\"time\": 86400,\r\"description\": \"\"\r}\r\n"
          "--AaB03x\r\nContent-Disposition: form-data; name=\"source\"; filename=\"cat.jpg\"\r\n"
          "Content-Type: image/jpeg\r\n\r\nmeow\r\n--AaB03x--\r\n")
      .Reply(201, R"({"event":)" + Picture + "}");
  Component.AddEvent(picture, Folder.Write("cat.jpg", "meow"));
  // The answer has no attachments, and the file name from the upload has to outlast it.
  Service.Expect("PUT " + Api + "events/p1").Reply(R"({"event":{"description":"Tom"}})");
  Component.UpdateEvent(picture);
  EXPECT_EQ(std::tie(picture.FileName, picture.Description), std::tuple("cat.jpg", "Tom"));

  // The address is made of the event's ID, the first attachment's ID and its own read token, so
  // the download needs no authorization header.
  const auto address = "GET " + Api + "events/p1/a1?readToken=r-s3cret";
  Service.Expect(address).Headers({}).Reply("purr");
  EXPECT_TRUE(Component.Download(&picture, Folder.Path("copy")));
  const auto& file = Read<TPryvFile>(ReplaceAll(Picture, "picture/", "file/"));
  // The refused download aims at the file that the first one wrote. Its content is still "purr" at
  // the end, so the refusal's body must not be written over it.
  Service.Expect(address).Reply(403, Refusal);
  EXPECT_FALSE(Component.Download(&file, Folder.Path("copy")));
  EXPECT_FALSE(Component.Download(&Read("{}"), Folder.Path("copy")));
  EXPECT_FALSE(Component.Download(nullptr, Folder.Path("copy")));
  EXPECT_EQ(Folder.Read("copy"), "purr");

  // An attachment without an ID gives no address, and the one from before is cleared rather than
  // kept for another file.
  picture.FromJSON(TJSONValue::Parse(R"({"attachments":[{"fileName":"lost"}]})"));
  EXPECT_EQ(std::tie(picture.ImageURL, picture.FileName), std::tuple("", "lost"));

  // The older shape keys the attachments by name.
  Service.Expect("GET " + Api + "events?auth=acc3ss").Reply(R"({"events":[{"id":"p2","type":"picture/attached",
        "attachments":{"cat.jpg":{"id":"a1","fileName":"cat.jpg","readToken":"r-s3cret"}}},{"id":"e2"}]})");
  Component.GetEvents(0);
  ASSERT_EQ(Component.Events.Count(), 2);
  const auto& keyed = dynamic_cast<const TPryvPicture&>(Component.Events[0]);
  EXPECT_THAT(keyed.ImageURL, testing::EndsWith("/events/p2/a1?readToken=r-s3cret"));
  EXPECT_EQ(std::tuple(keyed.FileName, Component.Events[1].ID), std::tuple("cat.jpg", "e2"));
}

TEST_F(PryvTest, ReadsAndChangesTheStreamTree) {
  Service.Expect("GET " + Api + "streams?auth=acc3ss").Headers({}).Reply(Tree);
  Component.GetStreams();
  auto& top = Component.Streams[0];
  // 86400.5 seconds is half a second past midnight on 2 January 1970; the half is dropped.
  EXPECT_EQ(top.Updated, TDateTime(1970, 1, 2));
  // The search goes down into the children of "a" before it reaches the "x" at the top, whose
  // summary would not be "deep". IDs are compared by case.
  EXPECT_EQ(Component.Streams.FindStreamById("x")->Summary, "deep");
  EXPECT_EQ(Component.Streams.FindStreamById("X"), nullptr);

  top.Summary = Tricky;
  Service.Expect("PUT " + Api + "streams/a")
      .Headers({TokenHeader, JSONHeader})
      .Body("{\r\"name\": \"" + TrickyInJSON + "\"\r}")
      .Reply(R"({"stream":{"children":[{"id":"b","parentId":"a","name":"B"}]}})");
  Component.UpdateStream(top);
  // The children in the answer replace the old ones; had they been appended, there would be two.
  ASSERT_EQ(top.SubStreams.Count(), 1);

  TPryvStreamItem twin;
  // A copy, as the new stream must not depend on an item owned by the tree. The name and the
  // parent go into the request, but the ID of the source does not.
  twin.Assign(top.SubStreams[0]);
  Service.Expect("POST " + Api + "streams")
      .Headers({TokenHeader, JSONHeader})
      .Body("{\r\"name\": \"B\"\r, \"parentId\": \"a\"\r}")
      .Reply(201, R"({"stream":{"id":"c"}})");
  Component.AddStream(twin);
  // Pryv's reference: the first deletion answers the trashed stream, the second the deletion.
  Service.Expect("DELETE " + Api + "streams/c").Headers({TokenHeader}).Reply(R"({"stream":{"id":"c","trashed":true}})");
  Service.Expect("DELETE " + Api + "streams/c").Headers({TokenHeader}).Reply(R"({"streamDeletion":{"id":"c"}})");
  // One call meets both expectations: when the first deletion only moves the stream to the trash,
  // the component sends a second.
  Component.DeleteStream(twin);

  Service.Expect("GET <*>").Reply(401, Refusal);
  Component.GetStreams();
  EXPECT_EQ(Component.Streams.Count(), 0);
}

TEST_F(PryvTest, TellsWhyACallFailed) {
  // Pryv's API reference, Errors.
  const auto answers = AndProxyPage(std::vector<TFailedAnswer>{
      {"a throttle", {429, "<html><body>Too Many Requests</body></html>", {"Retry-After: 30"}}, "HTTP 429"},
      {"a refused permission",
       {403, R"({"error":{"id":"forbidden","message":"The given token's access permissions do not allow this."}})"},
       "HTTP 403 forbidden: The given token's access permissions do not allow this."},
      {"a revoked token",
       {401, R"({"error":{"id":"invalid-access-token","message":"Cannot find access from token."}})"},
       "HTTP 401 invalid-access-token: Cannot find access from token."},
      {"an outage",
       {503, R"({"error":{"id":"api-unavailable","message":"The API is temporarily unavailable."}})"},
       "HTTP 503 api-unavailable: The API is temporarily unavailable."},
  });

  const std::string note = R"({"id":"e1","type":"file/attached","description":"read"})";
  TPryvFile event;
  event.ID = "e1";
  TPryvStreamItem stream;
  stream.ID = "s1";
  const auto file = Folder.Write("cat.jpg", "jpeg");
  // Returns the description and sets it to "mine" for the next run. "read" then shows that an
  // answer was taken over, and "mine" that it was not.
  const auto content = [&] { return std::exchange(event.Description, "mine"); };
  const auto summary = [&] { return std::exchange(stream.Summary, "mine"); };
  const TCallRow calls[] = {
      {"GetStreams",
       "GET " + Api + "streams?auth=acc3ss",
       {200, Tree},
       [&] {
         // Counts the top-level streams, of which Tree has two. After a failure the count is 0,
         // since this listing clears what it held.
         Component.GetStreams();
         return std::to_string(Component.Streams.Count());
       },
       "2",
       "0"},
      {"GetEvents",
       "GET " + Api + "events?auth=acc3ss",
       {200, R"({"events":[)" + note + "]}"},
       [&] {
         Component.GetEvents(0);
         return std::to_string(Component.Events.Count());
       },
       "1",
       "0"},
      {"UpdateEvent",
       "PUT " + Api + "events/e1",
       {200, R"({"event":)" + note + "}"},
       [&] {
         Component.UpdateEvent(event);
         return content();
       },
       "read",
       "mine"},
      {"AddEvent with a file",
       "POST " + Api + "events",
       {201, R"({"event":)" + note + "}"},
       [&] {
         Component.AddEvent(event, file);
         return content();
       },
       "read",
       "mine"},
      {"UpdateStream",
       "PUT " + Api + "streams/s1",
       {200, R"({"stream":{"id":"s1","name":"read"}})"},
       [&] {
         Component.UpdateStream(stream);
         return summary();
       },
       "read",
       "mine"},
      {"DeleteEvent",
       "DELETE " + Api + "events/e1",
       {200, R"({"event":{"id":"e1","trashed":true}})"},
       [&] {
         Component.DeleteEvent(event);
         return event.ID;
       },
       "e1",
       "e1"},
      {"DeleteStream",
       "DELETE " + Api + "streams/s1",
       {200, R"({"streamDeletion":{"id":"s1"}})"},
       [&] {
         Component.DeleteStream(stream);
         return stream.ID;
       },
       "s1",
       "s1",
       2},
  };
  ExpectEachFailureTold(Component, calls, answers);
  // The missing file is a failure that arises before any request, so it is checked apart from the
  // table of answers.
  ExpectUnreadFileTold(Component, Folder.Path("missing"), [&] { Component.AddEvent(event, Folder.Path("missing")); });
  const TCallRow posts[] = {
      {"AddEvent",
       "POST " + Api + "events",
       {201, R"({"event":)" + note + "}"},
       [&] {
         Component.AddEvent(event);
         return content();
       },
       "read",
       "mine"},
      {"AddStream",
       "POST " + Api + "streams",
       {201, R"({"stream":{"id":"s1","name":"read"}})"},
       [&] {
         Component.AddStream(stream);
         return summary();
       },
       "read",
       "mine"},
  };
  ExpectEachFailureTold(Component, posts, answers);
}

TEST_F(PryvTest, SurvivesHostileAnswers) {
  SweepHostileAnswers(Tree, [&] { Component.GetStreams(); });
  SweepHostileAnswers(
      R"({"events":[{"content":1,"time":1},{"type":"position/wgs84","content":{"latitude":1}}],"stream":{}})", [&] {
        Component.TestTokens();
        Component.GetEvents(0);
        // Whatever a damaged answer left in an event, writing it out must still give JSON that can
        // be parsed.
        for (const auto& event : Component.Events) EXPECT_TRUE(TJSONValue::Parse(event.ToJSON().Text()));
        Component.AddStream(Component.Streams.Add());
      });
  // The same picture takes all the answers in turn, so what one damaged answer left behind is
  // there when the next is read.
  TPryvPicture picture;
  SweepHostileAnswers(R"({"event":)" + Picture + "}", [&] { Component.AddEvent(picture); });
  SweepHostileAnswers(R"({"url":"x"})", [&] { Component.DoAuth(); });
}

}  // namespace
}  // namespace kalvern::test
