#include "kalvern/personal/gcontacts/VOVizodGContacts.h"
#include "kalvern/storage/amazon/VOVizodAmazonCloudDrive.h"
#include "kalvern/storage/gdrive/VOVizodGDrive.h"
#include "tests/support/ServiceTest.h"

// An address that an answer names gets the user's credentials only when it is https and on the service's own hosts.
namespace kalvern::test {
namespace {

class AnswerAddresses : public LoopbackTest {
 protected:
  /// A component of `TComponentClass`, watched and signed in with "acc3ss".
  template <class TComponentClass>
  std::unique_ptr<TExposed<TComponentClass>> SignedIn() {
    auto component = std::make_unique<TExposed<TComponentClass>>();
    Watch(*component);
    component->FToken_Access = "acc3ss";
    return component;
  }

  void ExpectEndPoint(const std::string& metadata, const std::string& content) {
    Service.Expect("GET https://drive.amazonaws.com/drive/v1/account/endpoint")
        .Reply(R"({"metadataUrl":")" + metadata + R"(","contentUrl":")" + content + "\"}");
  }
};

struct TRow {
  const char* Name;
  /// An https address on one of the service's own hosts, as the service would name it.
  std::string Own;
  /// An https address that anyone can rent, on a host near the service's own.
  std::string LookAlike;
  /// Scripts an answer that names `address`, runs the operation and gives what it gave: false, or an address.
  std::function<std::string(const std::string& address)> Run;
};

TEST_F(AnswerAddresses, GetNoCredentialOffTheServicesHostsOrInClear) {
  const auto local = [&](const std::string& url) { return Service.Local(url); };
  const TRow rows[] = {
      {"Google Drive's next page", local("https://www.googleapis.com/drive/v2/files?pageToken=2"),
       local("https://evil-colab.googleusercontent.com/drive/v2/files?pageToken=2"),
       [&](const std::string& address) {
         const auto drive = SignedIn<gdrive::TKoxQelGDrive>();
         Service.Expect("GET https://www.googleapis.com/drive/v2/files/?<*>")
             .Reply(R"({"items":[],"nextLink":")" + address + "\"}");
         // A listing that cannot go on where the link leads is not whole.
         const auto thrown = Thrown([&] { drive->SearchFile("a"); });
         return thrown == "No drive info returned: the next page lies off Google's hosts" ? "" : thrown;
       }},
      {"Google Drive's download address", local("https://doc-0s-9o-docs.googleusercontent.com/12?e=1"),
       local("https://evil-colab.googleusercontent.com/12?e=1"),
       [&](const std::string& address) {
         const auto drive = SignedIn<gdrive::TKoxQelGDrive>();
         gdrive::TGDriveItem item;
         item.FromJSON(TJSONValue::Parse(R"({"id":"12","title":"a","downloadUrl":")" + address + "\"}"));
         return std::to_string(drive->Download(&item, Folder.Path("a")));
       }},
      {"Amazon's metadata address", local("https://cdws.us-east-1.amazonaws.com/drive/v1"),
       local("https://evil.execute-api.us-east-1.amazonaws.com/drive/v1"),
       [&](const std::string& address) {
         const auto drive = SignedIn<amazon::TKoxQelAmazonCloudDrive>();
         ExpectEndPoint(address, local("https://content-na.drive.amazonaws.com/cdproxy"));
         drive->GetDriveInfo();
         return std::to_string(drive->Drive().Count() > 0);
       }},
      {"Amazon's content address", local("https://content-na.drive.amazonaws.com/cdproxy"),
       local("https://evil.s3.amazonaws.com/cdproxy"),
       [&](const std::string& address) {
         const auto drive = SignedIn<amazon::TKoxQelAmazonCloudDrive>();
         ExpectEndPoint(local("https://cdws.us-east-1.amazonaws.com/drive/v1"), address);
         amazon::TAmazonCloudDriveItem item;
         item.ID = "12";
         return std::to_string(drive->Download(&item, Folder.Path("a")));
       }},
      {"Google Contacts' photo", local("https://www.google.com/m8/feeds/photos/media/default/c%401"),
       local("https://evil-colab.googleusercontent.com/m8/feeds/photos/media/default/c%401"),
       [&](const std::string& address) {
         const auto contacts = SignedIn<gcontacts::TKoxQelGContacts>();
         Service.Expect("GET https://www.google.com/m8/feeds/contacts/default/full?<*>")
             .Reply(
                 "<feed><id>me@x</id><entry><id>x/c%401</id><link rel='http://schemas.google.com/contacts/2008/"
                 "rel#photo' href='" +
                 address + "' gd:etag='1'/></entry></feed>");
         contacts->GetContacts();
         return contacts->Contacts[0].ImageURL();
       }},
  };
  for (const auto& row : rows) {
    EXPECT_TRUE(Hosts.Google.Trusts(row.Own) || Hosts.Amazon.Trusts(row.Own)) << row.Name;
    const auto inClear = "http" + row.Own.substr(5);
    for (const auto& address : {local("https://evil.example/x?y=1"), inClear, row.LookAlike}) {
      SCOPED_TRACE(std::string(row.Name) + ": " + address);
      Service.Reset();
      Service.Otherwise({200, R"({"data":[{"id":"1","name":"a"}],"items":[]})"});
      EXPECT_THAT(row.Run(address), testing::AnyOf("0", ""));
      Service.Verify();
      for (const auto& request : Service.Requests()) {
        const bool hostile = !request.ActualURL.starts_with("https://") || Contains(request.URL, "evil");
        EXPECT_FALSE(hostile &&
                     (Contains(request.URL + request.Body, "acc3ss") || !request.Header("Authorization").empty()))
            << request.Verb << ' ' << request.URL;
      }
    }
  }
}

TEST(HostGroup, TrustsOnlyHttpsAddressesOnItsHosts) {
  struct : THostGroup {
    THost Api{*this, "https://api.example.com"};
    THost Files{*this, "https://files.example.net", hoDomain};
    THost Page{*this, "https://dev.example.com", hoPage};
    THost Form{*this, "https://doc-*-docs.example.org"};
  } group;
  for (const char* url : {"https://api.example.com/x", "HTTPS://API.example.com:443/x?y#z", "https://files.example.net",
                          "https://a.b.files.example.net/c"}) {
    EXPECT_TRUE(group.Trusts(url)) << url;
  }
  for (const char* url :
       {"", "/x", "//api.example.com/", "http://api.example.com/x", "https://api.example.com:444/",
        "https://api.example.com.evil.test/", "https://evil.test/?https://api.example.com",
        "https://api.example.com@evil.test/", "https://evil.test\\@api.example.com/", "https://evilfiles.example.net/",
        "https://files.example.net:8443/", "https://dev.example.com/", "https://example.com/"}) {
    EXPECT_FALSE(group.Trusts(url)) << url;
  }
  // A form's "*" stands for letters, digits and hyphens within its label.
  for (const char* url : {"https://doc-0s-9o-docs.example.org/c", "https://DOC-1-DOCS.example.org"}) {
    EXPECT_TRUE(group.Trusts(url)) << url;
  }
  for (const char* url :
       {"https://doc--docs.example.org/", "https://doc-a.b-docs.example.org/", "https://x.doc-1-docs.example.org/",
        "https://doc-1-docs.example.org.evil.test/", "https://doc-1-docs.example.org:444/",
        "https://doc-*-docs.example.org/", "https://evil-docs.example.org/", "https://example.org/"}) {
    EXPECT_FALSE(group.Trusts(url)) << url;
  }
}

}  // namespace
}  // namespace kalvern::test
