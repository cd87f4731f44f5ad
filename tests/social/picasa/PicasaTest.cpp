#include "kalvern/social/picasa/VOVizodPicasa.h"
#include "tests/support/ServiceTest.h"

namespace kalvern::test {
namespace {

using namespace picasa;

const std::string Feeds = "https://picasaweb.google.com/data/feed/api/";
const std::string Entries = "https://picasaweb.google.com/data/entry/api/user/default/albumid/";
const std::string Own = Feeds + "user/default?alt=json&key=KEY";
const std::string TrickyInXML = "a\"b'&amp;c/d%e+&#13;\nä&lt;";
const std::string AtomHeaders = BearerHeader + "\nContent-Type: application/atom+xml;\ncharset: UTF-8";
const std::string Album = R"({"gphoto$id":{"$t":"a/1"},"title":{"$t":"Trip"},"summary":{"$t":null},
  "updated":{"$t":"2014-05-01T08:00:00.000Z"},"media$group":{"media$content":[{"url":"cover"}]}})";
const std::string Photo = R"({"gphoto$id":{"$t":"p~1"},"gphoto$albumid":{"$t":"a/1"},"title":{"$t":"sea.jpg"},
  "summary":{"$t":"Blue"},"content":{"src":"image"},"georss$where":{"gml$Point":{"gml$pos":{"$t":"51.5 -0.25"}}},
  "media$group":{"media$keywords":{"$t":"a, b,c"},"media$thumbnail":[{"url":"thumb"},{"url":"other"}]},
  "author":[{"name":{"$t":"Ann B"}},{"gphoto$nickname":{"$t":"Ann"},"gphoto$user":{"$t":"u1"}}]})";
const std::string Comment = R"({"gphoto$id":{"$t":"c1"},"title":{"$t":"Bo"},"content":{"$t":"Nice"},
  "published":{"$t":"2014-05-02T09:00:00Z"},"author":[{"name":{"$t":"Bo C"}}]})";

std::string Feed(const std::string& entries) {
  return R"({"feed":{"link":[{"rel":"next"},{"rel":"self"}],"entry":[)" + entries + "]}}";
}
std::string Entry(const std::string& entry) { return R"({"entry":)" + entry + "}"; }

struct TPicasa : TKoxQelPicasa {
  using TKoxQelPicasa::UpdateAlbum;
};

class PicasaTest : public ServiceTest<TPicasa> {
 protected:
  TPicasaAlbum& ReadAlbum() {
    Service.Expect("GET " + Own).Headers({BearerHeader, JSONHeader}).Reply(Feed(Album));
    EXPECT_TRUE(Component.GetAlbums());
    return Component.Albums[0];
  }

  TPicasaPhoto& ReadPhoto() {
    auto& album = ReadAlbum();
    Service.Expect("GET " + Feeds + "user/default/albumid/a%2F1?imgmax=d&alt=json&key=KEY").Reply(Feed(Photo));
    return album.GetPhotos()[0];
  }
};

TEST_F(PicasaTest, SignsInAndJudgesTokensByTheParsedAnswer) {
  Service.Otherwise({200, "No feed for you"});
  EXPECT_FALSE(Component.Connect());
  EXPECT_THAT(Web.SentTo, HasSubstr("picasaweb.google.com%252Fdata%252F%26state"));
  Service.Expect("POST https://accounts.google.com/o/oauth2/token").Reply(R"({"access_token":"acc3ss"})");
  Callback({"code=c0de"});
  Service.Expect("GET " + Own).Headers({BearerHeader, JSONHeader}).Reply(R"({"feed":{}})");
  EXPECT_TRUE(Component.Connect());
  EXPECT_THAT(Events, ElementsAre("token", "connected", "login failed", "connected"));
}

TEST_F(PicasaTest, ReadsAlbumsPhotosAndComments) {
  auto& photo = ReadPhoto();
  auto& album = Component.Albums[0];
  EXPECT_EQ(std::tuple(album.Title, album.ImageURL, album.Updated, album.GetDisplayName()),
            std::tuple("Trip", "cover", TDateTime(2014, 5, 1, 8), "Item 0"));
  EXPECT_EQ(std::tie(photo.ImageURL, photo.ThumbnailURL, photo.Author.FullName, photo.Author.NickName),
            std::tuple("image", "thumb", "Ann B", "Ann"));
  Service.Expect("GET " + Feeds + "user/u1/albumid/a%2F1/photoid/p~1?kind=comment&alt=json&key=KEY")
      .Reply(Feed(Comment));
  const auto& comment = Component.GetComments(photo)[0];
  EXPECT_EQ(std::tie(comment.ID, comment.Title, comment.Text, comment.PublishDate, comment.Author.FullName),
            std::tuple("c1", "Bo", "Nice", TDateTime(2014, 5, 2, 9), "Bo C"));

  Service.Expect("GET <*>").Reply(Feed(Photo)).End(CutInBody);
  EXPECT_THROW(album.GetPhotos(), Exception);
  ASSERT_EQ(album.Photos.Count(), 1);

  TPicasaAlbum copy;
  copy.Assign(album);
  album.MaxPhotoSize = ps94;
  Service.Expect("GET " + Feeds + "user/" + TrickyInPath + "/albumid/a%2F1?imgmax=94u&alt=json&key=KEY").Reply(403);
  EXPECT_EQ(album.GetPhotos(Tricky).Count(), 0);
  EXPECT_EQ(std::tie(copy.Photos[0].Comments[0].Text, copy.Photos[0].AlbumID), std::tuple("Nice", ""));
  Service.Expect("GET " + Feeds + "user/Trip?alt=json&key=KEY").Reply(500, Feed(Album));
  EXPECT_FALSE(Component.GetAlbums(album.Title));
  EXPECT_EQ(Component.Albums.Count(), 0);
}

TEST_F(PicasaTest, SearchesByPage) {
  const auto search = "GET " + Feeds + "all?alt=json&kind=photo&q=";
  bool more = false;
  Service.Expect(search + TrickyEncoded + "&max-results=10&start-index=21").Reply(Feed(Photo));
  EXPECT_EQ(Component.SearchPhotos(Tricky, more, 2, 10), 1);
  EXPECT_TRUE(more);
  Service.Expect(search + "Blue").Reply(403);
  EXPECT_EQ(Component.SearchPhotos(Component.SearchResults[0].Summary, more), 0);
  EXPECT_FALSE(more);
}

TEST_F(PicasaTest, CreatesUpdatesAndDeletesAnAlbum) {
  TPicasaAlbum album;
  album.Title = Tricky;
  Service.Expect("POST " + Own)
      .Headers({AtomHeaders, "type: feed"})
      .Body(
          "<entry xmlns='http://www.w3.org/2005/Atom' xmlns:media='http://search.yahoo.com/mrss/' "
          "xmlns:gphoto='http://schemas.google.com/photos/2007'>\r\n<title type='text'>" +
          TrickyInXML +
          "</title>\r\n<summary type='text'></summary>\r\n<category scheme='http://schemas.google.com/g/2005#kind' "
          "term='http://schemas.google.com/photos/2007#album'></category>\r\n</entry>\r\n")
      .Reply(201, Entry(Album));
  Component.CreateAlbum(album);
  Service.Expect("PUT " + Entries + "a%2F1/9?v=2&key=KEY").Headers({AtomHeaders, "If-Match: *", "type: entry"});
  EXPECT_TRUE(Component.UpdateAlbum(album));
  Service.Expect("DELETE " + Entries + "a%2F1?key=KEY").Headers({BearerHeader, "If-Match: *"}).Reply(404);
  EXPECT_FALSE(Component.DeleteAlbum(album));
}

TEST_F(PicasaTest, WritesBackAndDeletesAPhoto) {
  auto& photo = ReadPhoto();
  Service.Expect("PUT " + Entries + "a%2F1/photoid/p%7E1?v=2&key=KEY")
      .Headers({AtomHeaders, "If-Match: *", "type: entry"})
      .Body(
          "<entry <*>>\r\n<title>sea.jpg</title>\r\n<summary>Blue</summary>\r\n<media:group>\r\n"
          "  <media:keywords>a,b,c</media:keywords>\r\n</media:group>\r\n<georss:where>\r\n  <gml:Point>\r\n"
          "    <gml:pos>51.5 -0.25</gml:pos>\r\n  </gml:Point>\r\n</georss:where>\r\n"
          R"(<category scheme="http://schemas.google.com/g/2005#kind" )"
          "term=\"http://schemas.google.com/photos/2007#photo\"/>\r\n</entry>\r\n");
  EXPECT_TRUE(Component.UpdatePhoto(photo));
  photo.Longitude = -1;
  Service.Expect("PUT <*>").Body("<*></media:group>\r\n<category<*>").Reply(409);
  EXPECT_FALSE(Component.UpdatePhoto(photo));
  Service.Expect("DELETE " + Entries + "a%2F1/photoid/p~1?key=KEY");
  EXPECT_TRUE(Component.DeletePhoto(photo));
}

TEST_F(PicasaTest, UploadsBetweenItsEvents) {
  auto& album = ReadAlbum();
  const auto file = Folder.Write("sea.png", "IMAGE");
  Component.OnAfterAddPhoto = [&](auto*, auto&, auto* photo) { Events.push_back(photo ? photo->ID : "none"); };
  Service.Expect("POST " + Feeds + "user/default/albumid/a%2F1?alt=json&key=KEY")
      .Headers({BearerHeader, "MIME-version: 1.0", "Content-Type: multipart/related; boundary=AaB03x"})
      .Body(
          "\r\n\r\nMedia multipart posting\r\n--AaB03x\r\nContent-Type: application/atom+xml\r\n\r\n<entry<*><title>" +
          file + "</title>\r\n<summary>" + TrickyInXML +
          "</summary><*>>x,\"y z\"</media:keywords><*><gml:pos>0 0<<*></entry>\r\n"
          "\r\n--AaB03x\r\nContent-Type: image/jpeg\r\n\r\nIMAGE\r\n--AaB03x--\r\n")
      .Reply(201, Entry(Photo));
  const auto* photo = Component.UploadPhoto(album, file, Tricky, "x, \"y z\"", 0, 0);
  EXPECT_EQ(photo, &album.Photos[0]);
  Service.Expect("POST <*>").Reply(403, Entry(Photo));
  EXPECT_EQ(Component.UploadPhoto(album, file), nullptr);
  EXPECT_EQ(Component.UploadPhoto(album, Folder.Path("missing")), nullptr);
  Component.OnBeforeAddPhoto = [](auto*, auto&, bool& allow) { allow = false; };
  EXPECT_EQ(Component.UploadPhoto(album, file), nullptr);
  EXPECT_THAT(Events, ElementsAre("p~1", "none", "none"));
}

TEST_F(PicasaTest, UploadsAFolderOnlyIntoAnAlbumThatExists) {
  const auto addFolder = [&] { return Component.AddFolderToAlbum(Folder.Path("ignored.png"), "Trip"); };
  EXPECT_EQ(addFolder(), nullptr);
  Folder.Write("a.jpg", "A");
  Service.Expect("POST " + Own).Reply(403);
  EXPECT_EQ(addFolder(), nullptr);
  EXPECT_EQ(Component.Albums.Count(), 0);

  Service.Expect("POST " + Own).Reply(201, Entry(Album));
  for (const char* name : {"a.jpg", "a.jpg", "b"}) {
    Service.Expect("POST <*>/a%2F1?<*>").Body(std::string("<*>/") + name + "</title><*>").Reply(Entry(Photo));
  }
  const auto* album = addFolder();
  Folder.Write("b", "B");
  EXPECT_EQ(addFolder(), album);
  EXPECT_EQ(Component.Albums[0].Photos.Count(), 3);
}

TEST_F(PicasaTest, DownloadsEachPhotoIntoItsOwnFileInsideTheFolder) {
  TPicasaAlbum album;
  for (const char* name : {"a.jpg", "A.JPG", "../x.png", "", "renamed", "skipped", "gone"}) {
    auto& photo = album.Photos.Add();
    photo.ID = std::to_string(photo.Index());
    photo.FileName = name;
    photo.ImageURL = Service.Local("https://img.example/" + photo.ID);
    if (photo.Index() < 5) Service.Expect("GET https://img.example/" + photo.ID).Headers({}).Reply(photo.ID);
  }
  Service.Expect("GET https://img.example/6").Reply(404, "Not found");
  Component.OnBeforeDownloadPhoto = [](auto*, TPicasaPhoto& photo, std::string& file, bool& allow) {
    if (photo.FileName == "renamed") file += ".gif";
    allow = photo.FileName != "skipped";
  };
  Component.OnAfterDownloadPhoto = [&](auto*, auto&, auto& file) { Events.push_back(ExtractFileName(file)); };
  Component.DownloadToFolder(Folder.Path("new"), album);
  EXPECT_THAT(Events, ElementsAre("a.jpg", "A(1).JPG", ".._x.png", "3", "renamed.gif"));
  EXPECT_THAT(Folder.Names("new"), testing::UnorderedElementsAreArray(Events));
  EXPECT_EQ(Folder.Read("new/A(1).JPG"), "1");

  album.Photos[0].FileName = "../my.jpgs.jpg";
  Component.OnBeforeDownloadPhoto = [&](auto*, auto&, std::string& file, bool&) { file = Folder.Path(file); };
  Service.Expect("GET https://img.example/0").Reply("0");
  EXPECT_TRUE(Component.DownloadPhoto("", album.Photos[0]));
  EXPECT_EQ(Events.back(), ".._my.jpgs.jpg");
}

TEST_F(PicasaTest, StopsWhenAHandlerDestroysTheComponent) {
  auto picasa = std::make_unique<TKoxQelPicasa>();
  picasa->SearchResults.Add();
  picasa->OnBeforeDownloadPhoto = [&](auto&&...) { picasa.reset(); };
  EXPECT_THAT(Thrown([&] { picasa->DownloadToFolder(Folder.Path(), picasa->SearchResults); }), HasSubstr("destroyed"));
}

TEST_F(PicasaTest, SurvivesHostileAnswers) {
  bool more = false;
  TPicasaAlbum album;
  const auto file = Folder.Write("a.jpg", "A");
  SweepHostileAnswers(Feed(Album), [&] { Component.GetAlbums(); });
  SweepHostileAnswers(Feed(Photo), [&] { Component.SearchPhotos("x", more); });
  SweepHostileAnswers(Feed(Comment), [&] { Component.GetComments(album.Photos.Add()); });
  SweepHostileAnswers(Entry(R"({"gphoto$id":{"$t":"1"}})"), [&] {
    Component.TestTokens();
    Component.AddFolderToAlbum(file, "New");
    Component.Albums.Add().GetPhotos();
    Component.Albums.Clear();
  });
}

}  // namespace
}  // namespace kalvern::test
