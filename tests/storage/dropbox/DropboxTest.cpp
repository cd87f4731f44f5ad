#include "kalvern/storage/dropbox/VOVizodDropBox.h"
#include "tests/support/DriveBehaviour.h"
#include "tests/support/FailedCalls.h"

namespace kalvern::test {
namespace {

using namespace dropbox;

const std::string Api = "GET https://api.dropbox.com/1/";
const std::string Content = "https://api-content.dropbox.com/1/";
const std::string DocsEntry = R"({"path":"/Docs","is_dir":true})";
const std::string InnerEntry = R"({"path":"/Docs/inner.txt","bytes":5,"revision":7,"is_dir":false,
  "client_mtime":"Sat, 21 Aug 2010 22:31:20 +0000","modified":"Tue, 9 Jul 2011 01:02:03 +0200"})";
const std::string TrickyPath = ReplaceAll(TrickyEncoded, "%2F", "/");

std::string Listing(const std::string& entries) { return R"({"contents":[)" + entries + "]}"; }

struct TDropboxScript {
  using TDrive = TKoxQelDropBox;
  static constexpr const char* Refusal = R"({"error":"no","path":"/top.txt","uid":1})";

  static void List(TLoopbackService& service) {
    service.Expect(Api + "metadata/dropbox/")
        .Headers({BearerHeader})
        .Reply(Listing(DocsEntry + R"(,{"path":"/top.txt","bytes":3})"));
    service.Expect(Api + "metadata/dropbox/Docs").Reply(Listing(InnerEntry));
  }
  static void CreateFolder(TLoopbackService& service) {
    service.Expect(Api + "fileops/create_folder?root=dropbox&path=%2FDocs%2FNew")
        .Headers({BearerHeader})
        .Reply(R"({"path":"/Docs/New"})");
  }
  static void Upload(TLoopbackService& service) {
    service.Expect("PUT " + Content + "files_put?root=dropbox&path=Docs%2Fup.txt")
        .Headers({BearerHeader, "Content-Type: application/octet-stream", "Content-Transfer-Encoding: binary"})
        .Body("hello")
        .Reply(R"({"path":"/Docs/up.txt","bytes":5})");
  }
  static void Delete(TLoopbackService& service) {
    service.Expect(Api + "fileops/delete?root=dropbox&path=%2Ftop.txt")
        .Headers({BearerHeader})
        .Reply(R"({"path":"/top.txt","is_deleted":true})");
  }
  static TExpectation& Download(TLoopbackService& service) {
    return service.Expect("GET " + Content + "files?root=dropbox&path=%2Ftop.txt").Headers({BearerHeader});
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Dropbox, DriveBehaviour, TDropboxScript);

using DropboxTest = ServiceTest<TKoxQelDropBox>;

TEST_F(DropboxTest, SignsInFromConnectToOnConnected) {
  const auto consent = [&](const std::string& locale) {
    return "relay https://www.dropbox.com/1/oauth2/authorize?client_id=KEY&response_type=code"
           "&redirect_uri=https%3A%2F%2Fapp.test%2F%3Fclientid%3D" +
           RoutingKey() + locale + "&state=" + RoutingKey();
  };
  Component.Info.UserName = "the previous user";
  EXPECT_FALSE(Component.Connect());
  EXPECT_EQ(Component.Info.UserName, "");
  EXPECT_EQ(Web.Destination(), consent(""));
  Component.Language = dlKorean;
  Component.DoAuth();
  EXPECT_EQ(Web.Destination(), consent("&locale=ko"));

  const auto exchange =
      "POST https://api.dropbox.com/1/oauth2/token?client_id=KEY&client_secret=s3cret"
      "&redirect_uri=https://app.test/?clientid=" +
      RoutingKey() + "&code=c0de%26&grant_type=authorization_code";
  Callback({}, "clientid");
  Callback({"error=access_denied", "code=c0de&"}, "clientid");  // denied, and then approved
  Service.Expect(exchange).Headers({}).Body("").Reply(R"({"access_token":"acc3ss"})");
  Callback({"code=c0de&"}, "clientid");
  EXPECT_THAT(Events, ElementsAre("denied", "token", "connected"));
  ExpectKeySpent("clientid");

  Service.Expect("GET https://www.dropbox.com/logout").Headers({});
  Component.Logout();
  Service.Expect(Api + "account/info").Headers({BearerHeader}).Reply(R"({"uid":12})");
  EXPECT_TRUE(Component.Connect());

  // A refused exchange is reported, and spends the key: the code was sent.
  Component.DoAuth();
  Service.Expect("POST https://api.dropbox.com/1/oauth2/token?<*>").Reply(500);
  Callback({"code=c0de&"}, "clientid");
  EXPECT_THAT(Events, ElementsAre("denied", "token", "connected", "connected", "denied"));
  ExpectKeySpent("clientid");
}

TEST_F(DropboxTest, ReadsTheAccount) {
  for (const char* answer : {
           R"({"display_name":"A","country":"SE","uid":1,"quota_info":{"quota":5e9,"shared":2.5,"normal":3}})",
           R"({"display_name":"Åsa","country":null,"uid":12})",
           TDropboxScript::Refusal,
       }) {
    Service.Expect(Api + "account/info").Headers({BearerHeader}).Reply(answer);
    Component.GetAccountInfo();
  }
  EXPECT_THAT(Component.Info, testing::FieldsAre("Åsa", "", "12", 5e9, 2.5, 3));
}

TEST_F(DropboxTest, AppendsAFolderOfTheSandboxWithItsLimit) {
  Component.Mode = dmSandbox;
  for (const int limit : {500, 0, 25001}) Component.SetFileLimit(limit);
  TDropBoxItems items(&Component);
  Service.Expect(Api + "metadata/sandbox/").Reply(401, TDropboxScript::Refusal);
  EXPECT_FALSE(Component.GetFolderInfo("", items));
  EXPECT_EQ(Component.LastErrorDetail(), R"(No listing of the folder "/": HTTP 401)");
  Service.Expect(Api + "metadata/sandbox/").Reply(Listing(DocsEntry));
  // Dropbox lists no folder that holds more than the limit.
  Service.Expect(Api + "metadata/sandbox/Docs?file_limit=500").Reply(406);
  EXPECT_FALSE(Component.GetFolderInfo("", items));
  EXPECT_EQ(Component.LastErrorDetail(), R"(No listing of the folder "Docs": HTTP 406)");
  Service.Expect(Api + "metadata/sandbox/" + TrickyPath + "?file_limit=500").Reply(Listing(InnerEntry));
  EXPECT_TRUE(Component.GetFolderInfo(Tricky, items));
  Service.Expect(Api + "metadata/sandbox/Old?file_limit=500").Reply(R"({"is_deleted":true,"contents":[{}]})");
  EXPECT_FALSE(Component.GetFolderInfo("Old", items));
  EXPECT_EQ(Tree(items), "Docs/[] inner.txt:5");
}

TEST_F(DropboxTest, ReadsOnePathWithNothingOfTheOneBefore) {
  Service.Expect(Api + "metadata/dropbox/Docs/inner.txt?root=dropbox").Headers({BearerHeader}).Reply(InnerEntry);
  const auto* item = Component.GetFileInfo("Docs\\inner.txt");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->Revision, 7);
  EXPECT_EQ(item->CreationDate, TDateTime(2010, 8, 21, 22, 31, 20));
  EXPECT_EQ(item->ModifiedDate, TDateTime(2011, 7, 9, 1, 2, 3));
  EXPECT_EQ(item->Link(), "");

  Service.Expect(Api + "metadata/dropbox/" + TrickyPath + "?root=dropbox").Reply(R"({"path":"/x","is_deleted":true})");
  EXPECT_EQ(Component.GetFileInfo(Tricky), nullptr);
  EXPECT_EQ(item->FileName, "/Docs/inner.txt");
  Service.Expect(Api + "metadata/dropbox/Docs?root=dropbox")
      .Reply(R"({"path":"/Docs","is_dir":true,"modified":"Sat, 31 Feb 2010 22:31:20 +0000"})");
  EXPECT_EQ(Component.GetFolderInfo("Docs"), item);
  EXPECT_FALSE(item->CreationDate || item->ModifiedDate);
}

TEST_F(DropboxTest, GathersTheHitsOfAllSearches) {
  Service.Expect(Api + "search/dropbox/My%20Docs?root=dropbox&query=a%20b")
      .Headers({BearerHeader})
      .Reply('[' + DocsEntry + ']');
  Component.Search("My Docs", "a b");
  Service.Expect(Api + "search/dropbox/?root=dropbox&query=a").Reply(500, "[{}]");
  Component.Search("", "a");
  Service
      .Expect(Api + "search/dropbox/" + ReplaceAll(TrickyInPath, "%2F", "/") + "?root=dropbox&query=" + TrickyEncoded)
      .Reply('[' + InnerEntry + ']');
  EXPECT_EQ(Tree(Component.Search(Tricky, Tricky)), "/Docs/[] /Docs/inner.txt:5");
}

TEST_F(DropboxTest, TellsWhyAReadFailed) {
  const auto path = [](const TDropBoxItem* item) { return item ? item->FileName : "nullptr"; };
  const TCallRow reads[] = {
      {"GetAccountInfo",
       Api + "account/info",
       {200, R"({"display_name":"A","uid":1})"},
       [&] {
         Component.GetAccountInfo();
         return std::exchange(Component.Info.UserName, "mine");
       },
       "A",
       "mine"},
      {"GetFileInfo",
       Api + "metadata/dropbox/Docs/inner.txt?root=dropbox",
       {200, InnerEntry},
       [&] { return path(Component.GetFileInfo("Docs/inner.txt")); },
       "/Docs/inner.txt",
       "nullptr"},
      // Dropbox still describes a path that was deleted: that is its answer, and no failure.
      {"GetFileInfo of a deleted path",
       Api + "metadata/dropbox/Old?root=dropbox",
       {200, R"({"path":"/Old","is_deleted":true})"},
       [&] { return path(Component.GetFileInfo("Old")); },
       "nullptr",
       "nullptr"},
      {"Search",
       Api + "search/dropbox/?root=dropbox&query=a",
       {200, '[' + DocsEntry + ']'},
       [&] {
         auto& hits = Component.Search("", "a");
         const auto count = std::to_string(hits.Count());
         hits.Clear();
         return count;
       },
       "1",
       "0"},
  };
  ExpectEachFailureTold(Component, reads, AndProxyPage(DropboxFailures));
  const TFailedAnswer unknown = {
      "an unknown path", {404, R"({"error": "Path '/Docs/inner.txt' not found"})"}, "HTTP 404 Path <*> not found"};
  ExpectEachFailureTold(Component, {&reads[1], 1}, {&unknown, 1});
}

TEST_F(DropboxTest, ActsOnTheTruePathOfAnItemOutsideItsFolder) {
  TDropBoxItems listed(&Component);
  Service.Expect(Api + "metadata/dropbox/Docs").Reply(Listing(InnerEntry));
  Component.GetFolderInfo("Docs", listed);
  Service.Expect(Api + "search/<*>").Reply('[' + InnerEntry + ']');
  Service.Expect(Api + "metadata/<*>").Reply(InnerEntry);
  Service.Expect("PUT " + Content + "files_put?root=dropbox&path=Docs%2Finner.txt").Reply(InnerEntry);
  for (auto* item : std::initializer_list<TCloudItem*>{&listed[0], &Component.Search("", "inner")[0],
                                                       Component.GetFileInfo("Docs/inner.txt"),
                                                       Component.Upload("Docs", Folder.Write("inner.txt", "hello"))}) {
    Service.Expect("GET " + Content + "files?root=dropbox&path=%2FDocs%2Finner.txt");
    EXPECT_TRUE(Component.Download(item, Folder.Path("target")));
    Service.Expect(Api + "fileops/delete?root=dropbox&path=%2FDocs%2Finner.txt").Reply(InnerEntry);
    EXPECT_TRUE(Component.Delete(item));
  }
  EXPECT_EQ(Tree(Component.DDrive()), "inner.txt:5");
}

TEST_F(DropboxTest, ChangesByNameAndBelievesOnlyTheSamePath) {
  Service.Expect(Api + "fileops/create_folder?root=dropbox&path=%2F" + TrickyEncoded).Reply(DocsEntry);
  EXPECT_EQ(Component.CreateFolder(nullptr, Tricky), nullptr);
  EXPECT_EQ(Component.CreateFolder(&Component.DDrive().Add(), "in a file"), nullptr);
  Service.Expect(Api + "fileops/delete?root=dropbox&path=%2F" + TrickyEncoded).Reply(DocsEntry);
  EXPECT_FALSE(Component.Delete(Tricky));
  Service.Expect("GET " + Content + "files?root=dropbox&path=%2F" + TrickyEncoded).Reply("abc");
  EXPECT_TRUE(Component.Download(Tricky, Folder.Path("target")));
}

TEST_F(DropboxTest, AsksForEachLinkOnceAndOnlyWhenAsked) {
  TDropboxScript::List(Service);
  Component.GetDriveInfo();
  const auto& inner = TDropBoxItems::Of(Component.DDrive()[0])[0];
  Service.Expect(Api + "media/dropbox/Docs/inner.txt?root=dropbox").Headers({BearerHeader}).Reply(R"({"url":"media"})");
  EXPECT_EQ(inner.Link(), "media");
  TDropBoxItem copy;
  copy.Assign(inner);
  TDropBoxItems copies(nullptr);
  copies.Assign(Component.DDrive());  // publishes no file
  Service.Expect(Api + "shares/dropbox/Docs/inner.txt?root=dropbox").Reply(R"({"url":"share"})");
  EXPECT_THAT((TLines{copy.Link(), copy.Share(), inner.Share(), inner.Share(), copy.FullPath()}),
              ElementsAre("media", "", "share", "share", "Docs/inner.txt"));
}

TEST_F(DropboxTest, SurvivesHostileAnswers) {
  const auto file = Folder.Write("up.txt", "hello");
  SweepHostileAnswers(Listing(DocsEntry + ',' + InnerEntry), [&] { Component.GetDriveInfo(); });
  SweepHostileAnswers('[' + InnerEntry + ']', [&] { Component.Search("", "a"); });
  SweepHostileAnswers(R"({"path":"/a","url":"x","uid":1,"quota_info":{"quota":1},"access_token":"acc3ss"})", [&] {
    LoginAgain({"code=c0de"});
    Component.TestTokens();
    Component.GetAccountInfo();
    Component.GetFileInfo("a");
    Component.Delete("a");
    Component.CreateFolder(nullptr, "a");
    Component.Upload(nullptr, file);
    Component.Drive().Add().Link();
  });
}

}  // namespace
}  // namespace kalvern::test
