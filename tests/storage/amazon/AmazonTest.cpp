#include "kalvern/storage/amazon/VOVizodAmazonCloudDrive.h"
#include "tests/support/DriveBehaviour.h"

namespace kalvern::test {
namespace {

using namespace amazon;

const std::string Meta = "https://cdws.us-east-1.amazonaws.com/drive/v1/";
const std::string Content = "https://content-na.drive.amazonaws.com/cdproxy/";
const std::string EndPointRequest = "GET https://drive.amazonaws.com/drive/v1/account/endpoint";
const std::string TokenRequest = "POST https://api.amazon.com/auth/o2/token";
const std::string Tokens = R"({"access_token":"acc3ss","refresh_token":"r3fresh|2"})";
const std::string Boundary = "b7463f78-28ee-4120-a94d-838c79635e9f";
const std::string RootNode = R"({"id":"R","kind":"FOLDER"})";
const std::string DocsNode = R"({"id":"11","name":"Docs","kind":"FOLDER"})";
const std::string TopNode = R"({"id":"12","name":"top.txt","kind":"FILE","contentProperties":{"size":3},
  "createdDate":"2014-03-05T07:08:09.000Z","modifiedDate":"2015-01-02T03:04:05.000Z"})";

std::string Nodes(const TLines& nodes) { return R"({"data":[)" + Join(nodes, ",") + "]}"; }

std::string EndPoint(const TLoopbackService& service) {
  return R"({"metadataUrl":")" + service.Local(Meta) + R"(","contentUrl":")" + service.Local(Content) + "\"}";
}

void ExpectEndPoint(TLoopbackService& service) {
  service.Expect(EndPointRequest).Headers({BearerHeader}).Reply(EndPoint(service));
}

TExpectation& ExpectUpload(TLoopbackService& service, const std::string& inJSON, const std::string& inHeader,
                           const std::string& parents) {
  return service.Expect("POST " + Content + "nodes?suppress=deduplication")
      .Headers({BearerHeader, "Content-Type: multipart/form-data; boundary=\"" + Boundary + '"'})
      .Body(
          Join(TLines{"--" + Boundary, "Content-Type: text/plain; charset=utf-8",
                      "Content-Disposition: form-data; name=metadata", "",
                      R"({"name":")" + inJSON + R"(","kind":"FILE","contentProperties":{"name":")" + inJSON +
                          R"(","contentType":"application/octet-stream","extension":".jpg"})" + parents + '}',
                      "--" + Boundary, R"(Content-Disposition: form-data; name="content";filename=")" + inHeader + '"',
                      "Content-Type: image/jpeg", "", "hello", "--" + Boundary + "--"},
               "\r\n"));
}

struct TAmazonScript {
  using TDrive = TKoxQelAmazonCloudDrive;
  static constexpr const char* Refusal = R"({"message":"Token has expired","id":"1","status":"DENIED"})";

  static void List(TLoopbackService& service) {
    ExpectEndPoint(service);
    ListAgain(service);
  }
  static void ListAgain(TLoopbackService& service) {
    service.Expect("GET " + Meta + "nodes").Headers({BearerHeader}).Reply(Nodes({TopNode, RootNode, DocsNode}));
    service.Expect("GET " + Meta + "nodes/R/children").Reply(Nodes({DocsNode, TopNode}));
    service.Expect("GET " + Meta + "nodes/11/children")
        .Reply(Nodes({RootNode, R"({"id":"13","name":"inner.txt","contentProperties":{"size":"5"}})"}));
  }
  static void CreateFolder(TLoopbackService& service) {
    service.Expect("POST " + Meta + "nodes")
        .Headers({BearerHeader})
        .Body(R"({ "name" : "New", "labels" : [" New"], "parents" : ["11"]  , "kind" : "FOLDER" })")
        .Reply(201, R"({"id":"14"})");
  }
  static void Upload(TLoopbackService& service) {
    ExpectUpload(service, "up.txt", "up.txt", R"(,"parents":["11"])").Reply(201, R"({"id":"15"})");
  }
  static void Delete(TLoopbackService& service) {
    service.Expect("PUT " + Meta + "trash/12").Headers({BearerHeader}).Body(R"({"status" : "TRASH"})");
  }
  static TExpectation& Download(TLoopbackService& service) {
    return service.Expect("GET " + Content + "nodes/12/content").Headers({BearerHeader});
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Amazon, DriveBehaviour, TAmazonScript);

class AmazonTest : public ServiceTest<TKoxQelAmazonCloudDrive> {
 protected:
  AmazonTest() { Component.App.CallBackURL = "https://app.test/back"; }

  TAmazonCloudDriveItemCollection& Listed() {
    TAmazonScript::List(Service);
    Component.GetDriveInfo();
    return Component.Drive();
  }

  const std::string Redirect = "&redirect_uri=https%3A%2F%2Fapp.test%2Fback";
};

TEST_F(AmazonTest, SignsInFromConnectToAListingInOnConnected) {
  Listed();  // by an earlier user, whose addresses must not be used again
  Component.ClearTokens();
  EXPECT_FALSE(Component.Connect());
  EXPECT_EQ(Web.Destination(),
            "relay https://www.amazon.com/ap/oa?client_id=KEY&scope=clouddrive%3Aread%20clouddrive%3Awrite"
            "&response_type=code&state=" +
                RoutingKey() + Redirect);

  Service.Expect(TokenRequest).Reply(R"({"refresh_token":"r3fresh"})");
  Callback({"code=c0de"});
  EXPECT_THAT(Events, IsEmpty());
  Component.DoAuth();  // the refused exchange spent the key

  Service.Expect(TokenRequest)
      .Headers({FormHeader})
      .Body("grant_type=authorization_code&code=c0de%2F&client_id=KEY&&client_secret=s3cret" + Redirect)
      .Reply(Tokens);
  Component.OnConnected = [&](TObject*) { Events.push_back(Tree(Listed())); };
  Callback({"code=c0de/"});
  EXPECT_THAT(Events, ElementsAre("token", "Docs/[inner.txt:5] top.txt:3"));
  EXPECT_EQ(Stored("REFRESH_TOKEN"), "r3fresh|2");
  ExpectKeySpent();
}

TEST_F(AmazonTest, IgnoresACallbackWithoutAnAddressOfItsOwn) {
  Component.DoAuth();
  Component.App.CallBackURL = "";
  Callback({"code=c0de"});
  EXPECT_THAT(Service.Requests(), IsEmpty());
}

TEST_F(AmazonTest, ReportsARefreshAsALogin) {
  Service.Expect(TokenRequest).Reply(503, "busy");
  Service.Expect(EndPointRequest).Reply(503);
  EXPECT_FALSE(Component.RefreshAccess());

  Service.Expect(TokenRequest)
      .Headers({FormHeader})
      .Body("grant_type=refresh_token&code=&client_id=KEY&refresh_token=r3fresh&client_secret=s3cret" + Redirect)
      .Reply(Tokens);
  ExpectEndPoint(Service);
  ExpectEndPoint(Service);
  Service.Expect("GET " + Meta + "account/info").Headers({BearerHeader}).Reply(R"({"status":"ACTIVE"})");
  EXPECT_TRUE(Component.RefreshAccess());
  EXPECT_THAT(Events, ElementsAre("token", "connected"));
  EXPECT_EQ(Stored("REFRESH_TOKEN"), "r3fresh|2");
}

TEST_F(AmazonTest, LetsAHandlerOfARefreshDestroyTheComponent) {
  auto component = std::make_unique<TKoxQelAmazonCloudDrive>();
  component->OnAccessDenied = [&](TObject*) { component.reset(); };
  Service.Expect(TokenRequest).Reply(R"({"access_token":"acc3ss"})");
  ExpectEndPoint(Service);
  EXPECT_FALSE(component->RefreshAccess());
  EXPECT_EQ(component, nullptr);
}

TEST_F(AmazonTest, ReadsNodes) {
  auto& top = Listed()[1];
  EXPECT_EQ(std::tie(top.Path, top.CreationDate, top.ModifiedDate),
            std::tuple("/R/children", TDateTime(2014, 3, 5, 7, 8, 9), TDateTime(2015, 1, 2, 3, 4, 5)));

  Service.Expect("GET " + Meta + "nodes").Reply(Nodes({ReplaceAll(DocsNode, "11", TrickyInJSON), TopNode}));
  Service.Expect("GET " + Meta + "nodes/" + TrickyInPath + "/children").Reply(Nodes({TopNode}));
  Component.GetDriveInfo();
  ASSERT_EQ(Tree(Component.Drive()), "Docs/[top.txt:3] top.txt:3");
  EXPECT_EQ(Component.Drive()[1].Path, "");

  Service.Expect("GET " + Meta + "nodes").Reply(Nodes({R"({"name":"a","contentProperties":{"size":"big"}})"}));
  EXPECT_THROW(Component.GetDriveInfo(), EConvertError);
}

TEST_F(AmazonTest, AddsAtTheRootAndNeverInAFile) {
  const TFixedTime time("UTC", TDateTime(2020, 1, 2));
  const auto file = Folder.Write("a\"\r\nä", "hello");
  auto& top = Listed()[1];
  EXPECT_EQ(Component.CreateFolder(&top, "New"), nullptr);
  EXPECT_EQ(Component.Upload(&top, file), nullptr);

  Service.Expect("POST " + Meta + "nodes")
      .Body(R"({ "name" : ")" + TrickyInJSON + R"(", "labels" : [" )" + TrickyInJSON + R"("],  "kind" : "FOLDER" })")
      .Reply(R"({"id":"14"})");
  Component.CreateFolder(nullptr, Tricky);
  ExpectUpload(Service, R"(a\"\r\nä)", "a%22%0D%0Aä", "").Reply(R"({"id":"15"})");
  Component.Upload(nullptr, file);
  const auto& root = Component.Drive();
  EXPECT_EQ(std::tie(root[2].ID, root[2].FileName, root[3].ID, root[3].ModifiedDate),
            std::tuple("14", Tricky, "15", TDateTime(2020, 1, 2)));
}

TEST_F(AmazonTest, TellsOfAFileThatShrankWhileItWasSent) {
  const std::string whole(1'000'000, 'x');
  const auto file = Folder.Write("up.txt", whole);
  Listed();
  Service.Otherwise({201, R"({"id":"15"})"});
  for (const bool shrinks : {false, true}) {
    Folder.Write("up.txt", whole);
    Component.OnUploadProgress = [&](auto*, auto&, auto, auto) {
      if (shrinks) std::filesystem::resize_file(file, 1000);
    };
    const auto thrown = Thrown([&] { Component.Upload(nullptr, file); });
    EXPECT_EQ(std::tuple(thrown, Component.LastErrorDetail()),
              shrinks ? std::tuple("HttpQueryInfo Error 12017 Description The body could not be sent whole: operation "
                                   "aborted by callback",
                                   "The file \"" + file + "\" changed while it was sent")
                      : std::tuple("(nothing thrown)", std::string()));
  }
}

TEST_F(AmazonTest, TakesNoErrorObjectForADeletion) {
  auto& top = Listed()[1];
  Service.Expect("PUT " + Meta + "trash/12").Reply(200, R"({"error":"invalid_token"})");
  EXPECT_FALSE(Component.Delete(&top));
}

TEST_F(AmazonTest, SendsNoNodeRequestWithoutTheAccountsAddresses) {
  TAmazonCloudDriveItem item;
  for (int operation = 0; operation < 5; ++operation) Service.Expect(EndPointRequest).Reply(401, EndPoint(Service));
  Component.GetDriveInfo();
  EXPECT_FALSE(Component.Delete(&item));
  EXPECT_FALSE(Component.Download(&item, Folder.Path("target")));
  EXPECT_EQ(Thrown([&] { Component.CreateFolder(nullptr, "New"); }), "Unable to create folder");
  EXPECT_EQ(Thrown([&] { Component.Upload(nullptr, Folder.Write("up.txt", "hello")); }), "Unable to upload the file");
}

TEST_F(AmazonTest, SurvivesHostileAnswers) {
  const auto file = Folder.Write("up.txt", "hello");
  Listed();
  SweepHostileAnswers(Nodes({RootNode, DocsNode, TopNode}), [&] { Component.GetDriveInfo(); });
  SweepHostileAnswers(DocsNode, [&] {
    Component.Delete(&Component.Drive().Add());
    Component.CreateFolder(nullptr, "New");
  });
  SweepHostileAnswers(DocsNode, [&] { Component.Upload(nullptr, file); });
  SweepHostileAnswers(EndPoint(Service), [&] { Component.TestTokens(); });
  SweepHostileAnswers(Tokens, [&] {
    LoginAgain({"code=c0de"});
    Component.RefreshAccess();
  });
}

}  // namespace
}  // namespace kalvern::test
