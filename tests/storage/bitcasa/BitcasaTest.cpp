/*
 * Runs the Bitcasa drive component against a loopback service that is told beforehand which
 * requests to expect and what to answer. TBitcasaScript holds the exchanges, which serve both the
 * shared DriveBehaviour suite and the tests here. Listed() plays the listing and returns the
 * root's items, with the folder Docs at 0 and the file top.txt at 1. Expectations have to be
 * queued before the call that sends the requests.
 */
#include "kalvern/storage/bitcasa/VOVizodBitCasa.h"
#include "tests/support/DriveBehaviour.h"

namespace kalvern::test {
namespace {

using namespace bitcasa;

const std::string Api = "https://developer.api.bitcasa.com/v1/";
const std::string Token = "?access_token=acc3ss";
// The id is null, so the folder can be reached by its path alone. The birth_time is the text
// "null", which has to read as no date.
const std::string DocsEntry = R"({"category":"folders","id":null,"name":"Docs","path":"/ABC","birth_time":"null"})";
// Times are milliseconds since 1970: 1367835630999 is 2013-05-06 10:20:30 UTC with 999 ms dropped.
// An mtime of 0 is a real date, 1970-01-01, not a missing one.
const std::string TopEntry = R"({"category":"documents","id":"12","name":"top.txt","path":"/TOP","size":3,
  "birth_time":1367835630999,"mtime":0})";

std::string Listing(const std::string& entries) { return R"({"error":null,"result":{"items":[)" + entries + "]}}"; }

struct TBitcasaScript {
  using TDrive = TKoxQelBitCasa;
  // Carries a result beside the error, so code that took the result without looking at the error
  // would wrongly succeed.
  static constexpr const char* Refusal = R"({"error":{"code":1020},"result":{"id":"1","items":[{}]}})";

  static void List(TLoopbackService& service) {
    service.Expect("GET " + Api + "folders/" + Token).Headers({}).Reply(Listing(DocsEntry + ',' + TopEntry));
    service.Expect("GET " + Api + "folders/ABC" + Token).Reply(Listing(R"({"name":"inner.txt","size":5})"));
  }
  static void CreateFolder(TLoopbackService& service) {
    // The double slash arises because the folder's path, /ABC, brings its own slash.
    service.Expect("POST " + Api + "folders//ABC" + Token)
        .Headers({BearerHeader})
        .Body("folder_name=New")
        .Reply(Listing(R"({"category":"folders","name":"New"})"));
  }
  static void Upload(TLoopbackService& service) {
    // The answer has text ahead of its JSON, so parsing from the first byte would fail.
    service.Expect("POST " + Api + "files//ABC" + Token)
        .Headers({MultipartHeader})
        .Body(
            "--AaB03x\r\nContent-Disposition: form-data; name=\"file\"; filename=\"up.txt\"\r\n\r\n"
            "hello\r\n--AaB03x--\r\n")
        .Reply("noise" + Listing(R"({"name":"up.txt","size":5})"));
  }
  static void Delete(TLoopbackService& service) {
    service.Expect("DELETE " + Api + "files" + Token)
        .Headers({"Method: DELETE", FormHeader})
        .Body("path=/TOP")
        .Reply(204);
  }
  // Sets no reply, so that the caller can add the content or failure it needs.
  static TExpectation& Download(TLoopbackService& service) {
    return service.Expect("GET " + Api + "files/top.txt" + Token + "&path=/TOP").Headers({});
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Bitcasa, DriveBehaviour, TBitcasaScript);

class BitcasaTest : public ServiceTest<TKoxQelBitCasa> {
 protected:
  TBitCasaItems& Listed() {
    TBitcasaScript::List(Service);
    Component.GetDriveInfo();
    return Component.BitCasaDrive();
  }
};

TEST_F(BitcasaTest, SignsInFromConnectToOnConnected) {
  Service.Otherwise({401, TBitcasaScript::Refusal});
  EXPECT_FALSE(Component.Connect());
  EXPECT_EQ(Web.Destination(), Api + "oauth2/authorize?client_id=KEY&response_type=code&state=" + RoutingKey() +
                                   "&redirect_uri=http%3A%2F%2F127.0.0.1%3A8888%2F");

  // The first answer has a null token and must raise no event; the single "token" below comes from
  // the second.
  for (const char* answer : {R"({"result":{"access_token":null}})", R"({"result":{"access_token":"acc3ss"}})"}) {
    Service.Expect("GET " + Api + "oauth2/access_token?secret=s3cret&code=c0de%26").Headers({}).Reply(answer);
    LoginAgain({"code=c0de&"});
  }
  EXPECT_THAT(Events, ElementsAre("token", "connected"));
  // What is stored is the code as it arrived, not the escaped form sent in the URL.
  EXPECT_EQ(Stored("AUTH_TOKEN"), "c0de&");

  Service.Expect("GET " + Api + "user/profile" + Token).Headers({}).Reply(R"({"result":{"id":"7"}})");
  EXPECT_TRUE(Component.Connect());
}

TEST_F(BitcasaTest, ReadsAnItem) {
  auto& root = Listed();
  EXPECT_FALSE(root[0].CreationDate);
  EXPECT_EQ(root[1].CreationDate, TDateTime(2013, 5, 6, 10, 20, 30));
  EXPECT_EQ(root[1].ModifiedDate, TDateTime(1970, 1, 1));

  Service.Expect("GET " + Api + "folders//ABC").Reply(TBitcasaScript::Refusal);
  EXPECT_FALSE(root[0].LoadFileInfo());
  // A file is asked for by id, a folder by path. The size arrives as a string and is still read as
  // 4.
  Service.Expect("GET " + Api + "files/12").Headers({BearerHeader}).Reply(R"({"name":"renamed","size":"4"})");
  EXPECT_TRUE(root[1].LoadFileInfo());
  EXPECT_EQ(Tree(root), "Docs/[inner.txt:5] renamed:4");

  const auto undated = TJSONValue::Parse(R"({"mtime":"yesterday"})");
  // An unreadable date throws for an item in the drive's list, while a default-constructed item
  // returns false for the same JSON.
  EXPECT_THROW(root[1].FromJSON(&undated), EConvertError);
  EXPECT_FALSE(TBitCasaItem().FromJSON(&undated));
}

TEST_F(BitcasaTest, KeepsValuesInTheirPlaces) {
  auto& root = Listed();
  root[0].Path = root[1].Path = root[1].FileName = Tricky;
  // Slashes in a folder's path stay separators, but in the file name of the download below they
  // are escaped as %2F.
  Service.Expect("POST " + Api + "folders/" + ReplaceAll(TrickyInPath, "%2F", "/") + Token)
      .Body("folder_name=" + TrickyInForm)
      .Reply(Listing(""));
  EXPECT_EQ(Component.CreateFolder(&root[0], Tricky), nullptr);
  Service.Expect("DELETE " + Api + "folders" + Token).Body("path=" + TrickyInForm).Reply(TBitcasaScript::Refusal);
  EXPECT_FALSE(Component.Delete(&root[0]));
  Service.Expect("GET " + Api + "files/" + TrickyInPath + Token + "&path=" + TrickyInQuery);
  EXPECT_TRUE(Component.Download(&root[1], Folder.Path("target")));
}

TEST_F(BitcasaTest, TakesNoFileForAFolder) {
  auto& root = Listed();
  // A file cannot be a parent: no folder is made. The upload below goes to the root instead.
  EXPECT_EQ(Component.CreateFolder(&root[1], "New"), nullptr);
  Service.Expect("POST " + Api + "files/" + Token).Reply(Listing(R"({"name":"a"},{"name":"b"})"));
  const auto* last = Component.Upload(&root[1], Folder.Write("up.txt", "hello"));
  ASSERT_EQ(Tree(root), "Docs/[inner.txt:5] top.txt:3 a:0 b:0");
  // Each entry in the answer is added, and the last one is returned. An entry without a size
  // counts as 0.
  EXPECT_EQ(last, &root[3]);
}

TEST_F(BitcasaTest, SurvivesHostileAnswers) {
  const auto file = Folder.Write("up.txt", "hello");
  SweepHostileAnswers(Listing(DocsEntry + ',' + TopEntry), [&] { Component.GetDriveInfo(); });
  // One answer joins the fields that the different calls read, so each call finds something to
  // work on.
  SweepHostileAnswers(R"({"result":{"id":"1","access_token":"acc3ss","items":[{"name":"a"}]}})", [&] {
    LoginAgain({"code=c0de"});
    Component.TestTokens();
    Component.CreateFolder(nullptr, "New");
    Component.Delete(&Component.Drive().Add());
    Component.Upload(nullptr, file);
    Component.Drive().Add().LoadFileInfo();
  });
}

}  // namespace
}  // namespace kalvern::test
