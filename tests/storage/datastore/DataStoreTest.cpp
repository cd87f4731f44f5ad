/*
 * Runs the Dropbox datastore component against a loopback service with scripted answers. Open()
 * gets a datastore with handle h at revision 4, and ExpectDelta() expects one change against a
 * given revision and answers with the next one. The tests build on that chain: a change is sent
 * with the revision the last one returned, and a refused change must leave it alone. Others cover
 * sign-in, listing, typed rows, the escaping of changes in the URL and the reported reasons for
 * failures.
 */
#include <cmath>

#include "kalvern/storage/datastore/VOVizodDropBoxDataStore.h"
#include "tests/support/FailedCalls.h"

namespace kalvern::test {
namespace {

using namespace datastore;

const std::string Api = "https://api.dropbox.com/1/datastores/";
// Times are seconds since 1970, held as text under "T": 4102444800 is 2100-01-01. The second entry
// has neither a time nor a revision, and its title is null.
const std::string Stores = R"({"datastores":[{"handle":"h1","dsid":"one","rev":3,
  "info":{"title":"Ett ä","mtime":{"T":"4102444800"}}},{"handle":"h2","dsid":"two","info":{"title":null}}]})";
// The :info row holds data about the datastore and is not a record, so three of these four rows
// count. The row IDs 10b and x77 test how the next free number is found.
const std::string Snapshot = R"({"rows":[{"tid":":info","rowid":"99"},{"tid":"tasks","rowid":"3","data":{
  "list":["a","b",3],"time":{"T":"4102444801"},"blob":{"B":"x"},"real":3.5,"whole":9007199254740993,"power":1e3,
  "flag":true,"text":"ä","none":null}},{"rowid":"10b"},{"rowid":"x77"}]})";

class DataStoreTest : public ServiceTest<TKoxQelDropBoxDataStore> {
 protected:
  DataStoreTest() {
    Row.TableName = "tasks";
    Row.ID = "1";
  }

  // The reference is to an object the component handed out, and the fixture's component has to
  // outlive its use.
  TDataStore& Open() {
    Service.Expect("GET " + Api + "get_datastore?dsid=tasks").Reply(R"({"handle":"h","rev":4})");
    return *Component.GetDataStoreByName("tasks");
  }
  // The change travels in the query and the body stays empty. A caller can replace the default
  // reply, which confirms the change with the next revision.
  TExpectation& ExpectDelta(int revision, const std::string& changes) {
    return Service.Expect("POST " + Api + "put_delta?handle=h&rev=" + std::to_string(revision) + "&changes=" + changes)
        .Headers({BearerHeader})
        .Body("")
        .Reply(R"({"rev":)" + std::to_string(revision + 1) + '}');
  }

  TDataStoreRow Row;
};

TEST_F(DataStoreTest, SignsInFromConnectToOnConnected) {
  EXPECT_FALSE(Component.Connect());
  EXPECT_EQ(Web.Destination(),
            "relay https://www.dropbox.com/1/oauth2/authorize?client_id=KEY&response_type=code"
            "&redirect_uri=https%3A%2F%2Fapp.test%2F%3F&state=" +
                RoutingKey());

  // The redirect address is the same as in the sign-in page's URL, but here it is sent unescaped.
  const std::string exchange =
      "POST https://api.dropbox.com/1/oauth2/token?grant_type=authorization_code&code=c0de%26"
      "&redirect_uri=https://app.test/?&client_id=KEY&client_secret=s3cret";
  Service.Expect(exchange).Reply(400, R"({"error":"invalid_grant"})");
  // A failed exchange is reported as "denied".
  Callback({"code=c0de&"});
  Service.Expect(exchange).Headers({}).Body("").Reply(R"({"access_token":"acc3ss"})");
  // The field is spelled Code this time and must still be found.
  LoginAgain({"Code=c0de&"});
  EXPECT_THAT(Events, ElementsAre("denied", "token", "connected"));
  ExpectKeySpent();

  Service.Expect("GET https://api.dropbox.com/1/account/info").Headers({BearerHeader}).Reply(R"({"uid":12})");
  EXPECT_TRUE(Component.Connect());
}

TEST_F(DataStoreTest, ListsDatastoresAndKeepsThemOnARefusal) {
  // The same listing twice must give two entries, not four. The refusal that follows has an empty
  // list, which must not wipe them.
  for (const auto& answer : {Stores, Stores, std::string(R"({"error":"no","datastores":[]})")}) {
    Service.Expect("GET " + Api + "list_datastores").Headers({BearerHeader}).Reply(answer);
    Component.GetDataStores();
  }
  auto& list = Component.DataStoreList;
  ASSERT_EQ(list.Count(), 2);
  EXPECT_THAT((TLines{list[0].ID, list[0].DataStoreName, list[0].Title, list[1].Title}),
              ElementsAre("h1", "one", "Ett ä", ""));
  EXPECT_EQ(list[0].Revision, 3);
  EXPECT_EQ(list[0].DateTime, TDateTime(2100, 1, 1));
  EXPECT_EQ(list.FindByName("two"), &list[1]);
  // IndexOf goes by the handle, while FindByName goes by the dsid.
  EXPECT_EQ(list.IndexOf("h2"), 1);
  EXPECT_EQ(Thrown([&] { list.SetItem(0, list[1]); }), "Cannot assign a TDataStore to a TDataStore");
}

TEST_F(DataStoreTest, CreatesOpensAndDeletesADatastore) {
  Service.Expect("POST " + Api + "get_or_create_datastore?dsid=mytasks" + std::string(24, 'x') + "%C3%A4")
      .Headers({BearerHeader})
      .Reply(R"({"handle":"h/1","rev":0})");
  // The name is made lower case, loses its space and is cut to 32 characters: "mytasks" is 7, the
  // x's make 31, and one ä is the last. Counting bytes would cut that ä in half, as it takes two.
  const auto* created = Component.CreateDataStore("My Tasks" + std::string(24, 'x') + "ää");
  ASSERT_TRUE(created);
  EXPECT_EQ(created->DataStoreName, "mytasks" + std::string(24, 'x') + "ä");

  const auto lookup = "GET " + Api + "get_datastore?dsid=" + TrickyEncoded;
  // The notfound field decides, even though the answer also has a handle.
  Service.Expect(lookup).Reply(R"({"notfound":"none","handle":"h"})");
  EXPECT_EQ(Component.GetDataStoreByName(Tricky), nullptr);
  Service.Expect(lookup).Headers({BearerHeader}).Reply(R"({"handle":"h","dsid":"other"})");
  // The datastore keeps the name that was asked for, not the dsid in the answer.
  EXPECT_EQ(Component.GetDataStoreByName(Tricky)->DataStoreName, Tricky);
  EXPECT_EQ(Component.LastError(), "Datastore not found");

  // The body is the same both times, so the status alone decides. The slash in the handle must be
  // escaped.
  for (const int status : {200, 400}) {
    Service.Expect("POST " + Api + "delete_datastore?handle=h%2F1")
        .Headers({BearerHeader})
        .Reply(status, R"({"ok":"gone"})");
    EXPECT_EQ(Component.DeleteDataStore(created), status == 200);
  }
  EXPECT_FALSE(Component.DeleteDataStore(nullptr));
}

TEST_F(DataStoreTest, ReadsTypedRowsAndKeepsThemOnAFailure) {
  auto& store = Open();
  // With no rows read yet, numbering starts at 1.
  EXPECT_EQ(store.GetNewID(), "1");
  const auto snapshot = "GET " + Api + "get_snapshot?handle=h";
  Service.Expect(snapshot).Headers({BearerHeader}).Reply(Snapshot);
  ASSERT_EQ(store.GetRecords(), 3);
  // A failed read returns 0 but leaves the rows in place, and so does the one below that throws on
  // its date. The checks after them still see the first snapshot.
  Service.Expect(snapshot).Reply(500, R"({"rows":[]})");
  EXPECT_EQ(store.GetRecords(), 0);
  Service.Expect(snapshot).Reply(R"({"rows":[{"data":{"time":{"T":"soon"}}}]})");
  EXPECT_THROW(store.GetRecords(), EConvertError);

  // The highest number at the start of a row ID is taken and raised by one: 10b counts as 10, x77
  // has none, and the 99 in :info is left out.
  EXPECT_EQ(store.GetNewID(), "11");
  EXPECT_EQ(store.Rows[0].TableName, "tasks");
  // List entries are joined with #. The value of whole is 2^53 + 1, which a double cannot hold, so
  // it must be read as an integer.
  const std::pair<const char*, TValue> fields[] = {{"list", "a#b#3"},
                                                   {"time", "01/01/00 00:00:01"},
                                                   {"blob", ""},
                                                   {"real", 3.5},
                                                   {"whole", 9007199254740993},
                                                   {"power", 1000.0},
                                                   {"flag", true},
                                                   {"text", "ä"},
                                                   {"none", ""},
                                                   {"Text", {}}};
  // Names are matched by case: Text finds nothing and gives an unset value, although text exists.
  for (const auto& [name, value] : fields) EXPECT_EQ(store.Rows[0].Fields.FieldByName(name), value) << name;
}

// The reads report through LastErrorDetail and the base's LastError; LastError's text stays that of the changes.
TEST_F(DataStoreTest, TellsWhyAReadFailed) {
  auto& store = Open();
  // Each row holds the call's name, its request, a good answer, the call itself, and the results
  // expected on success and on failure.
  const TCallRow reads[] = {
      {"GetDataStores",
       "GET " + Api + "list_datastores",
       {200, Stores},
       [&] {
         Component.GetDataStores();
         const auto count = std::to_string(Component.DataStoreList.Count());
         // The list would keep its entries through a failure, so it is emptied for the next call
         // to show 0.
         Component.DataStoreList.Clear();
         return count;
       },
       "2",
       "0"},
      {"GetRecords",
       "GET " + Api + "get_snapshot?handle=h",
       {200, R"({"rows":[{"tid":"tasks","rowid":"1","data":{}}]})"},
       [&] { return std::to_string(store.GetRecords()); },
       "1",
       "0"},
  };
  ExpectEachFailureTold(Component, reads, AndProxyPage(DropboxFailures));
  EXPECT_EQ(Component.LastError(), "");
}

TEST_F(DataStoreTest, SendsEachChangeAgainstTheRevisionOfTheLast) {
  auto& store = Open();
  Row.AddData("name", "Buy milk");
  Row.Fields.AddPair("done", false);
  Row.Fields.AddPair("prio", 2);
  // An insert sends plain values.
  ExpectDelta(4,
              "[[%22I%22,%22tasks%22,%221%22,%7B%22name%22%3A%22Buy%20milk%22,%22done%22%3Afalse,%22prio%22%3A2%7D]]");
  EXPECT_TRUE(store.InsertRecord(Row));

  // Without this, the fields of the insert would be sent again with the update.
  Row.Fields.Clear();
  Row.Fields.AddPair("kg", 2.5);
  Row.Fields.AddPair("mtime", 60);
  // In an update the real number is wrapped as ["P",2.5]. The field named mtime becomes a time,
  // with its 60 seconds as text under "T".
  ExpectDelta(5,
              "[[%22U%22,%22tasks%22,%221%22,%7B%22kg%22%3A[%22P%22,2.5],%22mtime%22%3A%7B%22T%22%3A%2260%22%7D%7D]]");
  EXPECT_TRUE(store.UpdateRecord(Row));

  // Removing fields is an update in which each one is set to ["D"].
  ExpectDelta(6, "[[%22U%22,%22tasks%22,%221%22,%7B%22a%22%3A[%22D%22],%22b%22%3A[%22D%22]%7D]]");
  EXPECT_TRUE(store.DeleteFields(Row, {"a", "b"}));
  // An empty list sends nothing, so the next change still goes out against revision 7.
  EXPECT_FALSE(store.DeleteFields(Row, {}));
  ExpectDelta(7, "[[%22D%22,%22tasks%22,%221%22]]");
  EXPECT_TRUE(store.DeleteRecord(Row));
  // The title and time are stored as a row of their own, info in the table :info.
  ExpectDelta(8,
              "[[%22I%22,%22%3Ainfo%22,%22info%22,%7B%22title%22%3A%22To%20do%22,"
              "%22mtime%22%3A%7B%22T%22%3A%224102444800%22%7D%7D]]");
  store.SetMetaData("To do", TDateTime(2100, 1, 1));
  // Five confirmed changes lead from revision 4 to 9.
  EXPECT_EQ(store.Revision, 9);
}

TEST_F(DataStoreTest, KeepsTheChangeListValidJSON) {
  auto& store = Open();
  // Takes the changes from the last request and returns the first one decoded. A bare & would have
  // ended the parameter early, and a bare + could be read as a space.
  const auto sent = [&] {
    const auto url = Service.Requests().back().URL;
    const auto changes = url.substr(url.find("&changes=") + 9);
    EXPECT_EQ(changes.find_first_of("&+"), std::string::npos);
    return TJSONValue::Parse(TTextHelpers::URLDecode(changes)).At(0).ToString();
  };
  // With 31 characters ahead, the limit of 32 falls between the two characters that follow, so
  // exactly one of them may remain.
  const std::string padding(31, 'x');
  Row.TableName = "My " + Tricky;
  Row.ID = padding + "€€";
  // The name has to be cut before it is escaped; otherwise the cut could split \" and leave broken
  // JSON.
  Row.AddData(padding + "\"\"", Tricky);
  // JSON has no way to write NaN, so it is sent as null, like the unset value below.
  Row.Fields.AddPair("nan", NAN);
  Row.Fields.AddPair("none", {});
  // The table name loses the space after "My" but, unlike a datastore's name, keeps its capital.
  const auto target = R"(,"My)" + TrickyInJSON + R"(",")" + padding + R"(€",{")";

  ExpectDelta(4, "<*>");
  store.InsertRecord(Row);
  EXPECT_EQ(sent(), R"(["I")" + target + padding + R"(\"":")" + TrickyInJSON + R"(","nan":null,"none":null}])");
  ExpectDelta(5, "<*>");
  store.DeleteFields(Row, {Tricky});
  EXPECT_EQ(sent(), R"(["U")" + target + TrickyInJSON + R"(":["D"]}])");
}

TEST_F(DataStoreTest, TellsWhyEachChangeWasRefused) {
  auto& store = Open();
  Component.FToken_Refresh = "r3fresh-LongEnoughToBeReal";  // held, so never shown
  Row.AddData("name", "x");
  const std::function<bool()> changes[] = {
      [&] { return store.InsertRecord(Row); },
      [&] { return store.UpdateRecord(Row); },
      [&] { return store.DeleteRecord(Row); },
      [&] { return store.DeleteFields(Row, {"name"}); },
  };
  const std::string page = "<html><body>Service Unavailable</body></html>";
  const std::string unconfirmed = "Dropbox did not confirm the change: HTTP ";
  // The reason is the answer's error or conflict text, with tokens masked as ***. Without such
  // text it is the HTTP status, even for a 200 that brings no revision.
  for (const auto& [status, answer, reason] : {
           std::tuple<int, std::string, std::string>{400, R"({"error":"bad access_token=acc3ss","rev":9})",
                                                     "bad access_token=***"},
           {200, R"({"error":"no","rev":9})", "no"},
           {400, R"({"error":"r3fresh-LongEnoughToBeReal was revoked"})", "*** was revoked"},
           {200, R"({"conflict":"stale"})", "stale"},
           {503, "", unconfirmed + "503"},
           {429, "", unconfirmed + "429"},
           {500, page, unconfirmed + "500"},
           {200, page, unconfirmed + "200"},  // a proxy's
           {200, "{}", unconfirmed + "200"},
       }) {
    for (const auto& change : changes) {
      const auto revision = store.Revision;
      ExpectDelta(revision, "<*>").Reply(status, answer);
      EXPECT_FALSE(change()) << answer;
      // The revision stays put even where the refusal itself carries "rev":9.
      EXPECT_EQ(std::tie(store.Revision, Component.LastError()), std::tuple(revision, reason)) << answer;
      // The same change is repeated against the same revision. Its success must move the revision
      // on by one and clear the reason.
      ExpectDelta(revision, "<*>");
      EXPECT_TRUE(change());
      EXPECT_EQ(std::tie(store.Revision, Component.LastError()), std::tuple(revision + 1, "")) << answer;
    }
  }
  // A datastore that belongs to no component has nothing to send through and returns false.
  EXPECT_FALSE(TDataStore().DeleteRecord(Row));
}

TEST_F(DataStoreTest, SurvivesHostileAnswers) {
  auto& store = Open();
  SweepHostileAnswers(Stores, [&] { Component.GetDataStores(); });
  SweepHostileAnswers(Snapshot, [&] {
    store.GetRecords();
    // Runs after each altered snapshot, because the new ID is worked out from whatever rows that
    // snapshot left.
    store.GetNewID();
  });
  // Joins the fields read by sign-in and by the calls that delete, create and open a datastore.
  SweepHostileAnswers(R"({"handle":"h","rev":1,"ok":"x","access_token":"acc3ss"})", [&] {
    LoginAgain({"code=c0de"});
    Component.DeleteDataStore(&store);
    Component.CreateDataStore("a");
    Component.GetDataStoreByName("a");
  });
  SweepHostileAnswers(R"({"rev":1})", [&] { store.InsertRecord(Row); });
}

}  // namespace
}  // namespace kalvern::test
