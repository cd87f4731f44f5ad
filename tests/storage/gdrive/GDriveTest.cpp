#include "kalvern/storage/gdrive/VOVizodGDrive.h"
#include "tests/support/DriveBehaviour.h"
#include "tests/support/FailedCalls.h"

namespace kalvern::test {
namespace {

using namespace gdrive;

const std::string Google = "https://www.googleapis.com/";
const std::string Files = Google + "drive/v2/files/";
const std::string Token = "access_token=acc3ss";
const std::string ListRequest = "GET " + Files + "?corpus=DEFAULT&maxResults=1000&projection=BASIC&";
const std::string InDocs = R"(,"parents": [{"kind": "drive#parentReference","id": "11","isRoot": false}])";

std::string Local(const std::string& url) { return TLoopbackService::Instance().Local(url); }

/// A file in the folder `parent`; "0" is the root.
std::string Resource(const std::string& id, const std::string& title, const std::string& parent,
                     const std::string& more = {}) {
  return R"({"id":")" + id + R"(","title":")" + title + R"(","labels":{"trashed":false},"parents":[{"id":")" + parent +
         R"(","isRoot":)" + (parent == "0" ? "true" : "false") + "}]" + more + '}';
}

std::string Page(const TLines& resources, const std::string& next = {}) {
  return R"({"items":[)" + Join(resources, ",") + R"(],"nextLink":")" + (next.empty() ? "" : Local(next)) + "\"}";
}

/// Google's answer for a project that has not turned the Drive API on ("Resolve errors" of the Drive API).
const std::string NotConfigured =
    R"({"error":{"errors":[{"domain":"usageLimits","reason":"accessNotConfigured","message":"Access Not )"
    R"(Configured. Drive API has not been used in project 12 before or it is disabled.","extendedHelp":)"
    R"("https://console.developers.google.com/apis/api/drive.googleapis.com/overview?project=12"}],"code":403,)"
    R"("message":"Access Not Configured. Drive API has not been used in project 12 before or it is disabled."}})";

const std::string Docs = Resource("11", "Docs", "0", R"(,"mimeType":"application/vnd.google-apps.folder")");
const std::string Inner = Resource("13", "inner.txt", "11", R"(,"fileSize":"5")");

TExpectation& ExpectMetadata(TLoopbackService& service, const std::string& body, const std::string& query = "") {
  return service.Expect("POST " + Files + '?' + query + Token).Headers({JSONHeader}).Body(body);
}

/// The file's bytes alone, as its content: Google stores whatever the body holds.
TExpectation& ExpectContent(TLoopbackService& service, const std::string& id, const std::string& type = "text/plain",
                            const std::string& content = "hello") {
  return service.Expect("PUT " + Google + "upload/drive/v2/files/" + id + "/?uploadType=media&" + Token)
      .Headers({"Content-Type: " + type})
      .Body(content);
}

struct TGDriveScript {
  using TDrive = TKoxQelGDrive;
  static constexpr const char* Refusal = R"({"error":{"code":401,"message":"Invalid Credentials"}})";
  static constexpr bool ThrowsWhenUnlisted = true;

  static void List(TLoopbackService& service) {
    const auto content = R"(,"fileSize":"3","etag":"7","downloadUrl":")" +
                         Local("https://doc-04-6k-docs.googleusercontent.com/12?e=a%2Fb") + '"';
    service.Expect(ListRequest + Token).Headers({}).Reply(Page({Inner, Docs, Resource("12", "top.txt", "0", content)}));
  }
  static void CreateFolder(TLoopbackService& service) {
    ExpectMetadata(service, R"({"title": "New","mimeType": "application/vnd.google-apps.folder")" + InDocs + '}')
        .Reply(Resource("14", "New", "11"));
  }
  static void Upload(TLoopbackService& service) {
    ExpectMetadata(service, R"({"title": "up.txt","description": "","mimeType": "text/plain")" + InDocs + '}')
        .Reply(R"({"id":"15"})");
    ExpectContent(service, "15").Reply(Resource("15", "up.txt", "11", R"(,"fileSize":"5")"));
  }
  static void Delete(TLoopbackService& service) {
    service.Expect("POST " + Files + "12/trash?" + Token).Headers({}).Body("").Reply(R"({"id":"12"})");
  }
  static TExpectation& Download(TLoopbackService& service) {
    return service.Expect("GET https://doc-04-6k-docs.googleusercontent.com/12?e=a%2Fb&" + Token).Headers({});
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(GDrive, DriveBehaviour, TGDriveScript);

class GDriveTest : public ServiceTest<TKoxQelGDrive> {
 protected:
  TGDriveItem& ListedTop() {
    TGDriveScript::List(Service);
    Component.GetDriveInfo();
    return Component.GDrive()[1];
  }
};

TEST_F(GDriveTest, SignsInFromConnectToOnConnected) {
  const auto about = "GET " + Google + "drive/v2/about/?access_token=";
  Component.Locale = lcDutch;
  Component.Profile.FullName = "the previous user";
  EXPECT_FALSE(Component.Connect());
  EXPECT_EQ(Component.Profile.FullName, "");
  const std::string scope = "https%3A%2F%2Fwww.googleapis.com%2Fauth%2F";
  EXPECT_EQ(Web.Destination(), "relay https://accounts.google.com/o/oauth2/auth?scope=" + scope + "drive+" + scope +
                                   "drive.file+" + scope + "userinfo.profile+" + scope +
                                   "userinfo.email&state=" + RoutingKey() +
                                   "&redirect_uri=https%3A%2F%2Fapp.test%2F&response_type=code&client_id=KEY"
                                   "&approval_prompt=force&access_type=offline&hl=nl");

  for (const char* answer : {R"({"token_type":"access_token"})", R"({"access_token":"acc3ss"})"}) {
    Service.Expect("POST https://accounts.google.com/o/oauth2/token").Reply(answer);
    LoginAgain({"code=c0de"});
  }
  EXPECT_THAT(Events, ElementsAre("token", "connected"));
  Service.Expect(about + "acc3ss").Reply(R"({"name":"Zoë"})");
  EXPECT_TRUE(Component.Connect());
}

TEST_F(GDriveTest, AsksAboutTheAccount) {
  Service.Expect("GET https://accounts.google.com/logout").Headers({});
  Component.Logout();
  Service.Expect("GET " + Google + "oauth2/v1/userinfo?" + Token).Reply(R"({"name":"Zoë","gender":"other"})");
  Component.GetUserInfo();
  EXPECT_EQ(Component.Profile.FullName, "Zoë");
  EXPECT_EQ(Component.Profile.Gender, gdrive::ggFemale);
  Service.Expect("GET " + Google + "oauth2/v1/tokeninfo?" + Token).Reply(R"({"expires_in":3599})");
  EXPECT_EQ(Component.AccessTokenLifeTime(), 3599);
}

TEST_F(GDriveTest, ListsAllPagesWithoutWhatHasNoPlace) {
  Service.Expect(ListRequest + Token)
      .Reply(Page({Inner, ReplaceAll(Resource("1", "trashed", "0"), "false", "true"), Resource("2", "lost", "99"),
                   R"({"id":"3","labels":{"trashed":false},"parents":[]})"},
                  Files + "?pageToken=a%2Fb"));
  Service.Expect("GET " + Files + "?pageToken=a%2Fb&" + Token).Reply(Page({Docs}));
  Component.GetDriveInfo();
  EXPECT_EQ(Tree(Component.GDrive()), "Docs/[inner.txt:5]");

  Service.Expect(ListRequest + Token).Reply(Page({Docs}, Files + "?page=2"));
  Service.Expect("GET <*>").Reply(403, NotConfigured);
  EXPECT_EQ(Thrown([&] { Component.GetDriveInfo(); }),
            "No drive info returned. Verify that the Drive API is turned on in the Google services panel");
  EXPECT_EQ(Tree(Component.GDrive()), "");
}

TEST_F(GDriveTest, SearchesIntoAFlatList) {
  const auto& nameInTheTree = ListedTop().FileName;
  Service.Expect(ListRequest + "q=title+%3D+%27top.txt%27&" + Token).Reply(Page({}));
  EXPECT_FALSE(Component.SearchFile(nameInTheTree, true));

  Service
      .Expect(ListRequest + "q=title+%20+contains+%20+%27%5C%5C" + ReplaceAll(TrickyEncoded, "%27", "%5C%27") + "%27&" +
              Token)
      .Reply(Page({Inner, Docs}));
  EXPECT_TRUE(Component.SearchFolder('\\' + Tricky, false));
  EXPECT_EQ(Tree(Component.GDrive()), "inner.txt:5 Docs/[]");
}

// Only Google's own reason sends the user to turn the API on; every other failure says what Google said.
TEST_F(GDriveTest, SaysWhatGoogleSaidOfAPageThatIsNoListing) {
  std::vector<std::pair<TReply, std::string>> rows = {
      {{403, NotConfigured},
       "No drive info returned. Verify that the Drive API is turned on in the Google services panel"},
      {{503, ProxyPage.Reply.Body, {"Retry-After: 30"}}, "No drive info returned: HTTP 503"},
      {{503, R"({"error":{"errors":[{"reason":"backendError"}],"code":503}})"},
       "No drive info returned: HTTP 503 backendError"},
  };
  for (const auto& [name, reply, detail] : AndProxyPage(GoogleFailures))
    rows.emplace_back(reply, "No drive info returned: " + detail);
  for (const auto& [reply, thrown] : rows) {
    const auto detail = reply.Body == NotConfigured ? "No drive info returned: HTTP 403 accessNotConfigured: Access "
                                                      "Not Configured. Drive API has not been used in project 12 "
                                                      "before or it is disabled."
                                                    : thrown;
    ListedTop();
    Service.Expect(ListRequest + Token).Reply(reply.Status, reply.Body, reply.Headers);
    EXPECT_EQ(Thrown([&] { Component.GetDriveInfo(); }), thrown);
    EXPECT_EQ(std::tuple(Component.LastError(), Component.LastErrorDetail()), std::tuple(heInvalidAnswer, detail));
    Service.Expect(ListRequest + "q=<*>").Reply(Page({Docs}, Files + "?page=2"));
    Service.Expect("GET " + Files + "?page=2&" + Token).Reply(reply.Status, reply.Body, reply.Headers);
    EXPECT_EQ(Thrown([&] { Component.SearchFile("o"); }), thrown);
    EXPECT_EQ(Tree(Component.GDrive()), "");
    EXPECT_EQ(Component.LastErrorDetail(), detail);
    Service.Expect(ListRequest + "q=<*>").Reply(Page({Docs}));
    EXPECT_TRUE(Component.SearchFile("o"));
    EXPECT_EQ(std::tuple(Component.LastError(), Component.LastErrorDetail()), std::tuple(0, ""));
  }
}

// A next page that cannot be asked for, since the token would leave Google's hosts, or that was read already, leaves
// the listing unfinished.
TEST_F(GDriveTest, ThrowsForANextPageThatItCannotFollow) {
  const std::pair<std::string, std::string> rows[] = {
      {"https://drive.example.com/files?page=2", "No drive info returned: the next page lies off Google's hosts"},
      {Files + "?page=1", "No drive info returned: the next page was read before"},
  };
  for (const auto& [next, thrown] : rows) {
    Service.Expect(ListRequest + "q=<*>").Reply(Page({Docs}, Files + "?page=1"));
    Service.Expect("GET " + Files + "?page=1&" + Token).Reply(Page({Inner}, next));
    EXPECT_EQ(Thrown([&] { Component.SearchFile("o"); }), thrown) << next;
    EXPECT_EQ(std::tuple(Component.LastError(), Component.LastErrorDetail()), std::tuple(heInvalidAnswer, thrown));
    EXPECT_EQ(Tree(Component.GDrive()), "");
  }
}

TEST_F(GDriveTest, TellsWhyEachCallFailed) {
  auto& top = ListedTop();
  TGDriveItem item;
  item.ID = "12";
  const auto file = Folder.Write("up.txt", "hello");
  const TCallRow calls[] = {
      {"GetFileInfo",
       "GET " + Files + "1?" + Token,
       {200, Resource("1", "a", "0")},
       [&] { Component.GetFileInfo("1"); }},
      {"CreateFolder",
       "POST " + Files + '?' + Token,
       {200, Resource("14", "New", "0")},
       [&] { Component.CreateFolder(nullptr, "New"); }},
      {"Delete", "POST " + Files + "12/trash?" + Token, {200, R"({"id":"12"})"}, [&] { Component.Delete(&item); }},
      {"Update",
       "PUT " + Google + "upload/drive/v2/files/12/?uploadType=media&" + Token,
       {200, Resource("12", "top.txt", "0")},
       [&] { Component.Update(&item, file); }},
  };
  ExpectEachFailureTold(Component, calls, AndProxyPage(GoogleFailures));
  ExpectUnreadFileTold(Component, Folder.Path("missing"), [&] { Component.Update(&item, Folder.Path("missing")); });
  // Google answers these with no result.
  const TCallRow unread[] = {
      {"SetPublicShare", "POST " + Files + "12/permissions/?" + Token, {200, "{}"}, [&] { top.SetPublicShare(true); }},
      {"SetPublicShare(false)",
       "DELETE " + Files + "12/permissions/anyone/?" + Token,
       {204},
       [&] { top.SetPublicShare(false); }},
  };
  ExpectEachFailureTold(Component, unread, GoogleFailures);
}

TEST_F(GDriveTest, ReadsAndCopiesOneFile) {
  const std::string file = R"({"id":"1","title":"ä","mimeType":"a/b","downloadUrl":"get","etag":"7",
    "alternateLink":"view","webContentLink":null,"createdDate":"2014-03-05T07:08:09.000Z","shared":true,
    "modifiedDate":"2015-01-02T03:04:05.000Z","fileSize":"5000000000","labels":{"trashed":false},
    "parents":[{"id":"first","isRoot":true},{"id":"second"}],"ownerNames":["A B","C"]})";
  Service.Expect("GET " + Files + TrickyInPath + '?' + Token).Reply(file);
  const auto read = Component.GetFileInfo(Tricky);
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->SetPublicShare(true));
  TGDriveItem item;
  item.Assign(*read);
  EXPECT_THAT((TLines{item.ID, item.FileName, item.MimeType, item.DownloadURL, item.ETag, item.AlternateLink,
                      item.WebContentLink, item.ParentID, item.Owners}),
              ElementsAre("1", "ä", "a/b", "get", "7", "view", "", "first", "A B,C"));
  EXPECT_EQ(std::tie(item.Size, item.Shared, item.ParentRoot, item.CreationDate, item.ModifiedDate),
            std::tuple(5'000'000'000, true, true, TDateTime(2014, 3, 5, 7, 8, 9), TDateTime(2015, 1, 2, 3, 4, 5)));

  Service.Expect("GET <*>").Reply(ReplaceAll(file, "false", "true"));
  EXPECT_EQ(Component.GetFileInfo("1"), nullptr);
}

TEST_F(GDriveTest, CreatesAFolderOnlyWhereOneCanBe) {
  EXPECT_EQ(Component.CreateFolder(&ListedTop(), "in a file"), nullptr);
  TCloudItem foreign;
  EXPECT_THROW(Component.CreateFolder(&foreign, "New"), EInvalidCast);
  ExpectMetadata(Service, R"({"title": "\"ä\"","mimeType": "application/vnd.google-apps.folder"})")
      .Reply(Resource("14", "New", "0"));
  const auto* folder = Component.CreateFolder(nullptr, "path/\"ä\"");
  EXPECT_EQ(folder, &Component.GDrive()[2]);
}

TEST_F(GDriveTest, SendsNoContentWithoutAnID) {
  const auto file = Folder.Write("up.txt", "hello");
  for (const std::string answer : {TGDriveScript::Refusal, "busy", ""}) {
    ExpectMetadata(Service, R"({"title": "up.txt","description": ")" + TrickyInJSON + R"(","mimeType": "text/plain"})")
        .Reply(answer);
    EXPECT_EQ(Thrown([&] { Component.Upload(nullptr, file, Tricky); }), "Upload Error: " + answer);
  }
  EXPECT_EQ(std::tuple(Component.LastError(), Component.LastErrorDetail()), std::tuple(heInvalidAnswer, "HTTP 200"));
  ExpectMetadata(Service, "<*>").Reply(401, GoogleFailures[2].Reply.Body);
  Thrown([&] { Component.Upload(nullptr, file); });
  EXPECT_EQ(Component.LastErrorDetail(), "HTTP 401 authError: Invalid Credentials");
}

TEST_F(GDriveTest, ShowsNoHeldTokenInTheServicesWordsOnAFailedUpload) {
  Component.FToken_Refresh = "1/r3fresh-LongEnoughToBeReal";
  ExpectMetadata(Service, R"({"title": "up.txt","description": "","mimeType": "text/plain"})")
      .Reply(R"({"error":{"message":"refresh token 1/r3fresh-LongEnoughToBeReal was revoked"}})");
  EXPECT_EQ(Thrown([&] { Component.Upload(nullptr, Folder.Write("up.txt", "hello")); }),
            R"(Upload Error: {"error":{"message":"refresh token *** was revoked"}})");
}

// files.insert reads "convert" from the query only; the File resource has no such member.
TEST_F(GDriveTest, ConvertsAnUpload) {
  ExpectMetadata(Service, R"({"title": "a.\"b","description": "a.\"b","mimeType": "text/plain","convert": "true"})",
                 "convert=true&")
      .Reply(R"({"id":"15"})");
  ExpectContent(Service, "15").Reply(Resource("15", "a.b", "0"));
  Component.SimpleUpload(nullptr, Folder.Write("a.\"b.txt", "hello"));
  EXPECT_EQ(Tree(Component.GDrive()), "a.b:0");
}

TEST_F(GDriveTest, UpdatesAnItemInPlace) {
  const auto file = Folder.Write("up.txt", "hello");
  auto& top = ListedTop();
  ExpectContent(Service, "12").Reply(401, TGDriveScript::Refusal);
  EXPECT_EQ(Component.Update(&top, file), nullptr);
  ExpectContent(Service, "12").Reply(Resource("12", "top.txt", "0", R"(,"fileSize":"5")"));
  EXPECT_EQ(Component.Update(&top, file), &top);
  EXPECT_EQ(Tree(Component.GDrive()), "Docs/[inner.txt:5] top.txt:5");
  // Byte for byte, whatever the bytes.
  const std::string pixels("\x89PNG\r\n\x1a\n\0\r\n--AaB03x\r\n", 19);
  ExpectContent(Service, "12", "image/png", pixels).Reply(Resource("12", "top.png", "0", R"(,"fileSize":"19")"));
  EXPECT_EQ(Component.Update(&top, Folder.Write("top.png", pixels)), &top);
}

TEST_F(GDriveTest, SharesOnlyWhatGoogleAccepts) {
  auto& top = ListedTop();
  for (const int status : {403, 200}) {
    Service.Expect("POST " + Files + "12/permissions/?" + Token)
        .Headers({JSONHeader})
        .Body(R"({"role": "reader","type": "anyone","value": "me"})")
        .Reply(status, "{}");
    EXPECT_EQ(top.SetPublicShare(true), status == 200);
    EXPECT_EQ(top.PublicShare(), status == 200);
  }
  for (const int status : {500, 204}) {
    Service.Expect("DELETE " + Files + "12/permissions/anyone/?" + Token).Headers({JSONHeader}).Reply(status);
    top.SetPublicShare(false);
    EXPECT_EQ(top.PublicShare(), status == 500);
  }
}

// A Google document has no content address: its download throws, as the transport does for an address that it cannot
// open. An address off Google's hosts gives false, and neither sends a request or the token anywhere.
TEST_F(GDriveTest, DownloadsOnlyFromAnAddressOnGoogle) {
  TGDriveItem item;
  const auto target = Folder.Path("target");
  EXPECT_THAT(Thrown([&] { Component.Download(&item, target); }), testing::StartsWith("Cannot open URL"));
  item.DownloadURL = Local("https://doc-04.example.com/12?e=1");
  EXPECT_FALSE(Component.Download(&item, target));
  EXPECT_THAT(Service.Requests(), testing::IsEmpty());
  item.DownloadURL = Local("https://doc-04-6k-docs.googleusercontent.com/12?e=a%2Fb");
  TGDriveScript::Download(Service).Reply("bytes");
  EXPECT_TRUE(Component.Download(&item, target));
}

TEST_F(GDriveTest, SurvivesHostileAnswers) {
  const auto file = Folder.Write("up.txt", "hello");
  SweepHostileAnswers(Page({Docs, Inner}, Files + "?page=2"), [&] { Component.GetDriveInfo(); });
  SweepHostileAnswers(Resource("1", "a", "0", R"(,"ownerNames":["A"],"createdDate":"2014-03-05","downloadUrl":"")"),
                      [&] {
                        const auto item = Component.GetFileInfo("1");
                        Component.Delete(Component.CreateFolder(nullptr, "New"));
                        Component.GDrive().Add().SetPublicShare(true);
                        Component.Upload(nullptr, file);
                        Component.Download(item.get(), Folder.Path("target"));
                      });
  SweepHostileAnswers(R"({"name":"Zoë","expires_in":1,"access_token":"acc3ss"})", [&] {
    Component.TestTokens();
    Component.GetUserInfo();
    LoginAgain({"code=c0de"});
    Component.AccessTokenLifeTime();
  });
}

}  // namespace
}  // namespace kalvern::test
