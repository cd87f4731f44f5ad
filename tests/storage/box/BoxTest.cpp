/*
 * Runs the Box drive component against a loopback service with scripted requests and answers.
 * TBoxScript feeds the shared DriveBehaviour suite, and its listing also fills the drive for
 * BoxTest, where item 0 is the folder Docs (ID 11) and item 1 the file top.txt (ID 12). The tests
 * follow sign-in and token refresh, the walk through folders by ID, and changes to items,
 * including the two-step upload. The last test checks the date conversion on its own, without a
 * service.
 */
#include "kalvern/storage/box/VOVizodBoxNet.h"
#include "tests/support/DriveBehaviour.h"

namespace kalvern::test {
namespace {

using namespace box;

const std::string Api = "https://api.box.com/2.0/";
const std::string Uploads = "https://upload.box.com/api/2.0/files/";
const std::string DocsEntry = R"({"type":"folder","id":"11","name":"Docs"})";
// The etag comes back as the If-Match header of the delete, and created_at has an offset so that
// the conversion to UTC shows. The null fields must read as empty.
const std::string TopEntry = R"({"type":"file","id":"12","name":"top.txt","size":3,"etag":"7","sha1":"abc",
  "description":null,"created_at":"2013-05-06T10:20:30-07:00","modified_at":null,"shared_link":{"url":"view"}})";

std::string Listing(const std::string& entries) { return R"({"item_collection":{"entries":[)" + entries + "]}}"; }

// Builds the exact multipart body, in which the attributes part comes before the file part. The
// file name is fixed, so tests that compare with it must upload a file called up.txt.
std::string UploadBody(const std::string& parent, const std::string& content) {
  return "--AaB03x\r\nContent-Disposition: form-data; name=\"attributes\"\r\n\r\n"
         R"({"name":"up.txt", "parent":{"id":")" +
         parent +
         "\"}}\r\n"
         "--AaB03x\r\nContent-Disposition: form-data; name=\"file\"; filename=\"up.txt\"\r\n"
         "Content-Type: application/octet-stream\r\n\r\n" +
         content + "\r\n--AaB03x--\r\n";
}

struct TBoxScript {
  using TDrive = TKoxQelBoxNetDrive;
  static constexpr const char* Refusal = R"({"type":"error","status":401,"code":"unauthorized"})";

  // The walk starts at ID 0, the root, and asks for each subfolder by its ID.
  static void List(TLoopbackService& service) {
    service.Expect("GET " + Api + "folders/0").Headers({BearerHeader}).Reply(Listing(DocsEntry + ',' + TopEntry));
    service.Expect("GET " + Api + "folders/11")
        .Reply(Listing(R"({"type":"file","id":"13","name":"inner.txt","size":5})"));
  }
  static void CreateFolder(TLoopbackService& service) {
    service.Expect("POST " + Api + "folders")
        .Headers({BearerHeader})
        .Body(R"({"name":"New", "parent": {"id": "11"}})")
        .Reply(201, R"({"type":"folder","id":"14","name":"New"})");
  }
  static void Upload(TLoopbackService& service) {
    // An upload takes two requests. The first creates the file with empty content, and its answer
    // gives the ID, 15.
    service.Expect("POST " + Uploads + "content")
        .Headers({BearerHeader, MultipartHeader})
        .Body(UploadBody("11", ""))
        .Reply(201, R"({"entries":[{"type":"file","id":"15","name":"up.txt","size":0}]})");
    // The second request sends the real content to that ID, so it depends on the answer to the
    // first.
    service.Expect("POST " + Uploads + "15/content")
        .Body(UploadBody("11", "hello"))
        .Reply(201, R"({"entries":[{"type":"file","id":"15","name":"up.txt","size":5}]})");
  }
  static void Delete(TLoopbackService& service) {
    service.Expect("DELETE " + Api + "files/12").Headers({BearerHeader, "If-Match: 7"}).Reply(204);
  }
  static TExpectation& Download(TLoopbackService& service) {
    return service.Expect("GET " + Api + "files/12/content").Headers({BearerHeader});
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Box, DriveBehaviour, TBoxScript);

class BoxTest : public ServiceTest<TKoxQelBoxNetDrive> {
 protected:
  // The reference is to the component's own list, so later calls on the component show through it.
  TBoxNetItems& Listed() {
    TBoxScript::List(Service);
    Component.GetDriveInfo();
    return Component.BoxNetDrive();
  }
};

TEST_F(BoxTest, SignsInFromConnectToOnConnected) {
  EXPECT_FALSE(Component.Connect());
  EXPECT_EQ(Web.Destination(),
            "https://api.box.com/oauth2/authorize?redirect_uri=https%3A%2F%2Fapp.test%2F&response_type=code&state=" +
                RoutingKey() + "&client_id=KEY");

  Service.Expect("POST https://api.box.com/oauth2/token").Reply(400, R"({"error":"invalid_grant"})");
  // The fields hold both a refusal and a code, and the exchange of that code fails as well.
  // Together they raise one "denied", not two.
  Callback({"access_denied=1", "code=c0de"});
  EXPECT_THAT(Events, ElementsAre("denied"));
  Component.DoAuth();  // the code was sent, so the key is spent

  Service.Expect("POST https://api.box.com/oauth2/token")
      .Headers({FormHeader})
      .Body(
          "code=c0de%26&client_id=KEY&client_secret=s3cret&redirect_uri=https%3A%2F%2Fapp.test%2F&grant_type="
          "authorization_code")
      .Reply(R"({"access_token":"acc3ss","refresh_token":"r3fresh"})");
  Callback({"code=c0de&"});
  EXPECT_THAT(Events, ElementsAre("denied", "token", "connected"));
  // All three are kept: both tokens from the answer and the code itself, unescaped.
  EXPECT_EQ(Stored("ACCESS_TOKEN") + ' ' + Stored("REFRESH_TOKEN") + ' ' + Stored("AUTH_TOKEN"),
            "acc3ss r3fresh c0de&");
  ExpectKeySpent();
}

TEST_F(BoxTest, HearsARefusalInEitherForm) {
  // Each row gives the callback's fields and the events they must raise. An error other than
  // access_denied raises none, and a code beside a refusal is still exchanged.
  const struct {
    const char* Name;
    TStringList Fields;
    TLines Heard;
  } rows[] = {
      {"Box's own",
       {"error=access_denied", "error_description=The user denied access to your application"},
       {"denied"}},
      {"the field access_denied", {"access_denied=1"}, {"denied"}},
      {"another error", {"error=invalid_request", "error_description=Invalid response_type"}, {}},
      {"Box's own with a code", {"error=access_denied", "code=c0de"}, {"denied", "token", "connected"}},
  };
  // Pins down only the code at the start of the body; the remaining fields are checked in the
  // sign-in test.
  const auto exchange = [&](const std::string& code) {
    Service.Expect("POST https://api.box.com/oauth2/token")
        .Body("code=" + code + "&<*>")
        .Reply(R"({"access_token":"acc3ss"})");
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    Events.clear();
    Component.DoAuth();
    const bool code = row.Fields.IndexOfName("code") >= 0;
    // The exchange must be expected before the callback, which sends it.
    if (code) exchange("c0de");
    Callback(row.Fields);
    EXPECT_EQ(Events, row.Heard);
    // The exchange has used up the key, so no second callback can follow for this row.
    if (code) continue;
    // Without a code the key stays, and the visitor may still approve.
    exchange("c0de2");
    Callback({"code=c0de2"});
    // Events are not cleared between the two callbacks, so the list must hold what the refusal
    // raised and then the two events of the approval.
    auto approved = row.Heard;
    approved.insert(approved.end(), {"token", "connected"});
    EXPECT_EQ(Events, approved);
  }
}

TEST_F(BoxTest, StoresTheTokensOfARefreshAtOnce) {
  // Puts the old tokens in the store first, so the final check can only pass if the refresh itself
  // overwrites them.
  Component.SaveTokens();
  // The 401 leads to a refresh, and the same request is then repeated with the new token.
  Service.Expect("GET " + Api + "users/me").Reply(401);
  Service.Expect("POST https://app.box.com/api/oauth2/token")
      .Headers({FormHeader})
      .Body("grant_type=refresh_token&refresh_token=r3fresh&client_id=KEY&client_secret=s3cret")
      .Reply(R"({"access_token":"acc3ss2","refresh_token":"r3fresh2"})");
  Service.Expect("GET " + Api + "users/me").Headers({"Authorization: Bearer acc3ss2"}).Reply(R"({"type":"user"})");
  EXPECT_TRUE(Component.Connect());
  // A refresh raises no "token" event; only the connection is reported.
  EXPECT_THAT(Events, ElementsAre("connected"));
  EXPECT_EQ(Stored("REFRESH_TOKEN"), "r3fresh2");
}

TEST_F(BoxTest, ReadsAndSharesAnItem) {
  auto& top = Listed()[1];
  EXPECT_THAT((TLines{top.ID, top.ETag, top.SHA1, top.Description, top.ShareView}),
              ElementsAre("12", "7", "abc", "", "view"));
  // 10:20:30 at -07:00 is 17:20:30 UTC.
  EXPECT_EQ(top.CreationDate, TDateTime(2013, 5, 6, 17, 20, 30));
  EXPECT_FALSE(top.ModifiedDate);

  Service.Expect("PUT " + Api + "files/12")
      .Headers({BearerHeader})
      .Body(R"({"shared_link": {"access": "open"}})")
      .Reply(R"({"shared_link":{"url":"page","download_url":"direct"}})");
  // Where the answer has both links, the direct download link is returned rather than the page.
  EXPECT_EQ(top.Share(), "direct");
  Service.Expect("GET " + Api + "files/12").Reply(TBoxScript::Refusal);
  EXPECT_FALSE(top.LoadFileInfo());
  // A refused load leaves the item as it was.
  EXPECT_EQ(top.FileName, "top.txt");
  Service.Expect("GET " + Api + "files/12").Reply(R"({"id":"12","name":"renamed"})");
  EXPECT_TRUE(top.LoadFileInfo());
  EXPECT_EQ(top.FileName, "renamed");
}

TEST_F(BoxTest, FindsAFolderByPathOrByID) {
  // Gives the item with ID 13 inside Docs a name that the path Docs/Sub can be resolved to.
  TBoxNetItems::Of(Listed()[0])[0].FileName = "Sub";
  TBoxNetItems items(&Component);
  // A path is followed through the items already listed, with or without a leading slash. Text
  // that matches no item is taken as an ID and escaped for the URL.
  for (const auto& [name, id] :
       {std::pair<std::string, std::string>{"/Docs", "11"}, {"Docs/Sub", "13"}, {"77", "77"}, {Tricky, TrickyInPath}}) {
    Service.Expect("GET " + Api + "folders/" + id).Reply(Listing(TopEntry));
    Component.GetFolderInfo(name, &items);
    EXPECT_EQ(Tree(items), "top.txt:3");
  }
}

TEST_F(BoxTest, WalksByIDAndNeverInACircle) {
  // The folder with ID 5 is named 11, which is the ID of Docs. A walk that looked names up first
  // would ask for folder 11 in its place.
  const std::string namedLikeAnID = R"({"type":"folder","id":"5","name":"11"})";
  Service.Expect("GET " + Api + "folders/0").Reply(Listing(namedLikeAnID + ',' + DocsEntry));
  Service.Expect("GET " + Api + "folders/5").Reply(Listing(""));
  // Folder 11 lists itself. The inner Docs stays in the tree but empty, because a second request
  // for the same ID would never come to an end.
  Service.Expect("GET " + Api + "folders/11").Reply(Listing(DocsEntry));
  Component.GetDriveInfo();
  EXPECT_EQ(Tree(Component.Drive()), "11/[] Docs/[Docs/[]]");
}

TEST_F(BoxTest, ChangesFolders) {
  auto& root = Listed();
  // No request is expected here: a file as the parent is turned down before anything is sent.
  EXPECT_EQ(Component.CreateFolder(&root[1], "in a file"), nullptr);
  Service.Expect("POST " + Api + "folders")
      .Body(R"({"name":")" + TrickyInJSON + R"(", "parent": {"id": "0"}})")
      .Reply(409);
  // A null parent means the root, sent as ID 0. The name has to be escaped for JSON, or its
  // special characters would break the body.
  EXPECT_EQ(Component.CreateFolder(nullptr, Tricky), nullptr);
  // Deleting a folder takes its contents along through recursive=true.
  Service.Expect("DELETE " + Api + "folders/11?recursive=true").Headers({BearerHeader}).Reply(204);
  EXPECT_TRUE(Component.Delete(&root[0]));
}

TEST_F(BoxTest, SaysWhyItMadeNoFolder) {
  // Box's error bodies, as its reference on client errors gives them.
  const struct {
    int Status;
    std::string Body, Detail;
  } refusals[] = {
      {409,
       R"({"type":"error","status":409,"code":"item_name_in_use","context_info":{"conflicts":[{"type":"folder",
         "id":"11","name":"Docs"}]},"help_url":"http://developers.box.com/docs/#errors",
         "message":"Item with the same name already exists","request_id":"5a1b2c3d"})",
       "HTTP 409 item_name_in_use: Item with the same name already exists"},
      {400,
       R"({"type":"error","status":400,"code":"item_name_invalid","help_url":"http://developers.box.com/docs/#errors",
         "message":"Item name invalid","request_id":"5a1b2c3e"})",
       "HTTP 400 item_name_invalid: Item name invalid"},
  };
  // The detail is put together from the status, the code and the message, as in "HTTP 400
  // item_name_invalid: Item name invalid".
  for (const auto& [status, body, detail] : refusals) {
    Service.Expect("POST " + Api + "folders").Reply(status, body);
    EXPECT_EQ(Component.CreateFolder(nullptr, "Docs"), nullptr);
    EXPECT_EQ(std::tuple(Component.LastError(), Component.LastErrorDetail()), std::tuple(heInvalidAnswer, detail));
  }
  Service.Expect("POST " + Api + "folders").Reply(201, R"({"type":"folder","id":"14","name":"Docs 2"})");
  EXPECT_NE(Component.CreateFolder(nullptr, "Docs 2"), nullptr);
  // A success clears both values, so a caller never sees the reason for an earlier failure.
  EXPECT_EQ(std::tuple(Component.LastError(), Component.LastErrorDetail()), std::tuple(0, ""));
}

TEST_F(BoxTest, UploadsANewVersionOnAConflictAndLeavesNoPlaceholder) {
  const auto file = Folder.Write("up.txt", "hello");
  auto& top = Listed()[1];
  const auto upload = [&](int status, const std::string& answer) {
    // The conflict names the file that already has this name, ID 12. The content then goes there
    // as a new version, with no new file created.
    Service.Expect("POST " + Uploads + "content")
        .Body(UploadBody("0", ""))
        .Reply(409, R"({"type":"error","status":409,"context_info":{"conflicts":{"id":"12"}}})");
    Service.Expect("POST " + Uploads + "12/content").Body(UploadBody("0", "hello")).Reply(status, answer);
    return Component.Upload(&top, file);  // a file as the folder means the root
  };
  // Sends temporary files to the test's own folder, where the check of its names would reveal one
  // left behind by either the failed or the successful upload.
  setenv("TMPDIR", Folder.Path().c_str(), 1);
  EXPECT_EQ(upload(500, ""), nullptr);
  // The item already in the list is updated and returned. top.txt with 3 bytes becomes up.txt with
  // 5, and no second entry appears.
  EXPECT_EQ(upload(201, R"({"entries":[{"id":"12","name":"up.txt","size":5}]})"), &top);
  unsetenv("TMPDIR");
  EXPECT_EQ(Tree(Component.Drive()), "Docs/[inner.txt:5] up.txt:5");
  EXPECT_THAT(Folder.Names(), ElementsAre("up.txt"));
}

TEST_F(BoxTest, SurvivesHostileAnswers) {
  const auto file = Folder.Write("up.txt", "hello");
  // The listing gets its own sweep because its answer is nested differently from those of the
  // calls below.
  SweepHostileAnswers(Listing(DocsEntry + ',' + TopEntry), [&] { Component.GetDriveInfo(); });
  SweepHostileAnswers(R"({"entries":[{"id":"1"}]})", [&] { Component.Upload(nullptr, file); });
  // Joins the fields read by sign-in, refresh, sharing and loading, so one sweep can run all of
  // these calls.
  SweepHostileAnswers(R"({"id":"1","shared_link":{"url":"x"},"access_token":"acc3ss","refresh_token":"r3fresh"})", [&] {
    LoginAgain({"code=c0de"});
    Component.TestTokens();
    Component.RefreshAccess();
    Component.CreateFolder(nullptr, "New");
    Component.Drive().Add().GetShare();
    Component.Drive().Add().LoadFileInfo();
  });
}

TEST(BoxDate, IsReadAsUTC) {
  // An offset ahead of UTC is subtracted: 10:20:30 at +02:00 gives 08:20:30.
  EXPECT_EQ(BoxNetDate("2013-05-06T10:20:30+02:00"), TDateTime(2013, 5, 6, 8, 20, 30));
  // The offset may lack its colon and its minutes count: 10:20:30 plus 7:30 gives 17:50:30.
  EXPECT_EQ(BoxNetDate("2013-05-06T10:20:30-0730"), TDateTime(2013, 5, 6, 17, 50, 30));
  EXPECT_EQ(BoxNetDate("2013-05-06T10:20:30Z"), TDateTime(2013, 5, 6, 10, 20, 30));
  // Text without a time gives an empty date, whereas a malformed month throws.
  EXPECT_FALSE(BoxNetDate("2013-05-06"));
  EXPECT_FALSE(BoxNetDate("2013-05-06T"));
  EXPECT_THROW(BoxNetDate("2013-May-06T10:20:30Z"), EConvertError);
}

}  // namespace
}  // namespace kalvern::test
