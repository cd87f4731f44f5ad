/*
 * Tests the OneDrive component against a scripted loopback service: a test states the requests and
 * their answers, then calls the component and compares what it gives. TOneDriveScript supplies the
 * shared DriveBehaviour suite with this drive's requests, and OneDriveTest adds sign-in, item
 * fields, view links and uploads by name. An expectation has to be set before the call that uses
 * it.
 */
#include "kalvern/storage/onedrive/VOVizodWinLive.h"
#include "tests/support/DriveBehaviour.h"

namespace kalvern::test {
namespace {

using namespace onedrive;

const std::string Items = "https://api.onedrive.com/v1.0/drive/items/";
// Item requests by GET, PUT and DELETE carry the token in the query; those by POST are expected
// with BearerHeader instead.
const std::string Signed = "?access_token=acc3ss";
// Docs has both "file" and "folder" and must become a folder; its null "shared" means not shared,
// while the empty object of top.txt means shared. The package Notebook must not reach the tree,
// which puts top.txt at index 1.
const std::string RootListing = R"({"value":[
  {"id":"A!1","name":"Docs","file":{},"folder":{},"shared":null},
  {"id":"A!9","name":"Notebook","package":{}},
  {"id":"A!2","name":"top.txt","file":{},"size":3,"description":"ä","webUrl":"page","shared":{},
   "createdBy":{"user":{"id":"7","displayName":"Zoë"}},
   "createdDateTime":"2014-03-05T07:08:09.5Z","lastModifiedDateTime":"2015-01-02T03:04:05Z"}]})";

// `name` goes into the path as it is, so the caller passes it percent-encoded. The body is fixed:
// the uploaded file has to contain "hello".
TExpectation& ExpectContent(TLoopbackService& service, const std::string& parent, const std::string& name) {
  return service.Expect("PUT " + Items + parent + "/children/" + name + "/content" + Signed).Headers({}).Body("hello");
}

// `name` goes between the quotes as it is, so the caller passes it escaped for JSON.
TExpectation& ExpectFolder(TLoopbackService& service, const std::string& parent, const std::string& name) {
  return service.Expect("POST " + Items + parent + "/children")
      .Headers({BearerHeader, JSONHeader})
      .Body("{\r\n\"name\": \"" + name + "\"\r\n, \"folder\": { }\r\n}");
}

struct TOneDriveScript {
  using TDrive = TKoxQelOneDrive;
  static constexpr const char* Refusal = R"({"error":{"code":"unauthenticated","message":"Sign in"}})";

  static void List(TLoopbackService& service) {
    service.Expect("GET " + Items + "root/children" + Signed).Headers({}).Reply(RootListing);
    service.Expect("GET " + Items + "A!1/children" + Signed)
        .Reply(R"({"value":[{"id":"A!3","name":"inner.txt","file":{},"size":5}]})");
  }
  static void CreateFolder(TLoopbackService& service) {
    ExpectFolder(service, "A!1", "New").Reply(201, R"({"id":"A!4","name":"New"})");
  }
  // An upload takes two requests: the PUT answers with the id alone, and the GET of that id
  // supplies the size 5 that the tree shows.
  static void Upload(TLoopbackService& service) {
    ExpectContent(service, "A!1", "up.txt").Reply(201, R"({"id":"A!5"})");
    service.Expect("GET " + Items + "A!5" + Signed).Headers({}).Reply(R"({"size":5})");
  }
  static void Delete(TLoopbackService& service) {
    service.Expect("DELETE " + Items + "A!2" + Signed).Headers({}).Reply(204);
  }
  static TExpectation& Download(TLoopbackService& service) {
    return service.Expect("GET " + Items + "A!2/content" + Signed).Headers({});
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(OneDrive, DriveBehaviour, TOneDriveScript);

class OneDriveTest : public ServiceTest<TKoxQelOneDrive> {
 protected:
  TSkyDriveItems& Listed() {
    TOneDriveScript::List(Service);
    Component.GetDriveInfo();
    return Component.SkyDrive();
  }

  TExpectation& ExpectLink(const std::string& id) {
    return Service.Expect("POST " + Items + id + "/action.createLink")
        .Headers({BearerHeader, JSONHeader})
        .Body("{\r\n \"type\": \"view\"\r\n}");
  }
};

TEST_F(OneDriveTest, SignsInFromConnectToOnConnected) {
  EXPECT_FALSE(Component.Connect());
  EXPECT_EQ(Web.Destination(),
            "relay https://login.live.com/oauth20_authorize.srf?client_id=KEY&response_type=code&scope=wl.signin%2C"
            "wl.basic%2Cwl.offline_access%2Cwl.skydrive%2Cwl.skydrive_update%2Cwl.offline_access"
            "&redirect_uri=https://app.test/?clientid=" +
                RoutingKey() + "&display=touch");

  // The null token of the first answer must not count as a sign-in: both answers together give
  // just one "token" and one "connected" event.
  for (const char* answer : {R"({"access_token":null})", R"({"access_token":"acc3ss","refresh_token":"r3fresh"})"}) {
    Service.Expect("POST https://login.live.com/oauth20_token.srf").Reply(answer);
    LoginAgain({"code=c0de"}, "clientid");
  }
  EXPECT_THAT(Events, ElementsAre("token", "connected"));
  Service.Expect("GET " + Items + "root" + Signed).Reply(R"({"id":"A!0","name":"root"})");
  EXPECT_TRUE(Component.Connect());

  Component.StandAloneRedirectURL = "https://fixed.test/back";
  Component.DoAuth();
  EXPECT_EQ(Component.App.CallBackURL, "https://fixed.test/back?clientid=" + RoutingKey());
  EXPECT_EQ(Stored("REFRESH_TOKEN"), "");
}

TEST_F(OneDriveTest, ReadsAndCopiesAnItem) {
  auto& root = Listed();
  EXPECT_EQ(Component.FolderID(), "root");
  EXPECT_FALSE(root[0].Shared);
  TSkyDriveItem top;
  top.Assign(root[1]);
  EXPECT_THAT((TLines{top.ID, top.Description, top.Link, top.User.ID, top.User.Name}),
              ElementsAre("A!2", "ä", "page", "7", "Zoë"));
  // The half second of "07:08:09.5Z" is dropped.
  EXPECT_EQ(std::tie(top.Shared, top.CreationDate, top.ModifiedDate),
            std::tuple(true, TDateTime(2014, 3, 5, 7, 8, 9), TDateTime(2015, 1, 2, 3, 4, 5)));
  EXPECT_EQ(top.Share(), "");  // it is in no drive

  Service.Expect("GET " + Items + TrickyInPath + "/children" + Signed).Reply(R"({"value":[{"name":"a","file":{}}]})");
  // The folder's items are added behind those already in `root`, not in place of them, and an item
  // without a size gets 0.
  Component.GetSkyDriveFolder(Tricky, root);
  EXPECT_EQ(Tree(root), "Docs/[inner.txt:5] top.txt:3 a:0");
}

TEST_F(OneDriveTest, RemembersAViewLinkOnceItHasOne) {
  auto& top = Listed()[1];
  // A refusal is not remembered, so the second Share asks again. The third sends nothing, as no
  // further request is scripted for it.
  ExpectLink("A!2").Reply(403, TOneDriveScript::Refusal);
  EXPECT_EQ(top.Share(), "");
  ExpectLink("A!2").Reply(201, R"({"link":{"webUrl":"view"}})");
  EXPECT_EQ(top.Share(), "view");
  EXPECT_EQ(top.Share(), "view");

  // Another file takes the name.
  ExpectContent(Service, "root", "top.txt").Reply(R"({"id":"A!6"})");
  Service.Expect("GET " + Items + "A!6" + Signed).Reply("{}");
  // The item stays the same object but now has the id A!6. Its old link has to go with the old id,
  // or the next Share would give "view" without asking.
  EXPECT_EQ(Component.Upload(nullptr, Folder.Write("top.txt", "hello")), &top);
  ExpectLink("A!6").Reply(R"({"link":{"webUrl":"other"}})");
  EXPECT_EQ(top.Share(), "other");
}

TEST_F(OneDriveTest, CreatesAFolderOnlyWhereOneCanBe) {
  // No request is scripted here: a file as the parent gives null before anything is sent.
  EXPECT_EQ(Component.CreateFolder(&Listed()[1], "in a file"), nullptr);
  ExpectFolder(Service, "root", TrickyInJSON).Reply(R"({"name":"no id"})");
  EXPECT_EQ(Component.CreateFolder(nullptr, Tricky), nullptr);
}

TEST_F(OneDriveTest, UploadsOntoTheItemOfExactlyThatName) {
  auto& top = Listed()[1];
  const auto upload = [&](const std::string& name, int status) {
    ExpectContent(Service, "root", name).Reply(R"({"id":"A!2"})");
    // This second request decides the result: with 500 the upload gives null and top.txt keeps its
    // size 3, although the PUT was answered well; with 200 the size becomes 5.
    Service.Expect("GET " + Items + "A!2" + Signed).Reply(status, R"({"size":5})");
    return Component.Upload(&top, Folder.Write(name, "hello"));  // a file as the folder means the root
  };
  EXPECT_EQ(upload("top.txt", 500), nullptr);
  EXPECT_EQ(top.Size, 3);
  EXPECT_EQ(upload("top.txt", 200), &top);
  // Names are compared with their case, so "Top.txt" becomes a new item even though its answer
  // carries the id of top.txt.
  upload("Top.txt", 200);
  EXPECT_EQ(Tree(Component.SkyDrive()), "Docs/[inner.txt:5] top.txt:5 Top.txt:5");

  ExpectContent(Service, "root", "a%20b%26%C3%A4").Reply(401, TOneDriveScript::Refusal);
  EXPECT_EQ(Thrown([&] { Component.Upload(nullptr, Folder.Write("a b&ä", "hello")); }),
            "Error uploading file: Sign in");
  // The service's words show no credential that the component holds.
  Component.FToken_Refresh = "MCr3fresh-LongEnoughToBeReal";
  ExpectContent(Service, "root", "up.txt")
      .Reply(401, R"({"error":{"message":"MCr3fresh-LongEnoughToBeReal expired"}})");
  EXPECT_EQ(Thrown([&] { Component.Upload(nullptr, Folder.Write("up.txt", "hello")); }),
            "Error uploading file: *** expired");
}

TEST_F(OneDriveTest, SurvivesHostileAnswers) {
  const auto file = Folder.Write("up.txt", "hello");
  SweepHostileAnswers(RootListing, [&] { Component.GetDriveInfo(); });
  // One body holds fields for the different calls: tokens, an item and a link. CreateFolder gives
  // null for an answer without an id, so GetShare can be handed null here.
  SweepHostileAnswers(R"({"id":"1","name":"a","link":{"webUrl":"x"},"access_token":"acc3ss"})", [&] {
    Component.TestTokens();
    LoginAgain({"code=c0de"}, "clientid");
    Component.GetShare(Component.CreateFolder(nullptr, "New"));
    Component.Upload(nullptr, file);
  });
}

}  // namespace
}  // namespace kalvern::test
