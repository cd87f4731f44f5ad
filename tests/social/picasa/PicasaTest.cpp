/*
 * Runs the Picasa component against scripted HTTP exchanges and checks both sides: the request it
 * sends and what it makes of the answer. A test first tells Service which request to expect and
 * what to reply, then calls the component and compares return values, model objects, events or the
 * body of the last request. Small JSON entries wrapped by Feed or Entry serve as answers, and
 * ReadAlbum and ReadPhoto use them to bring the component to a known state. The lists inside the
 * component are shared state: references into them hold until a later call refills or empties the
 * list. Tables of rows drive the write-back and failure tests, so that one loop covers many fields
 * or calls.
 */
#include "kalvern/platform/system/PrivateFiles.h"
#include "kalvern/social/picasa/VOVizodPicasa.h"
#include "tests/support/FailedCalls.h"
#include "tests/support/WriteBack.h"

namespace kalvern::test {
namespace {

using namespace picasa;

// Reads, album creation and uploads go to the feed address; updates and deletions go to the entry
// address below.
const std::string Feeds = "https://picasaweb.google.com/data/feed/api/";
const std::string Entries = "https://picasaweb.google.com/data/entry/api/user/default/albumid/";
// Serves two purposes: GET lists the user's albums, POST creates a new one.
const std::string Own = Feeds + "user/default?alt=json&key=KEY";
// The form of Tricky inside an element: the ampersand and the less-than sign are escaped, quotes
// and ä stay as they are. The carriage return has to be a character reference, because an XML
// parser turns a literal one into a line feed.
const std::string TrickyInXML = "a\"b'&amp;c/d%e+&#13;\nä&lt;";
const std::string AtomHeaders = BearerHeader + "\nContent-Type: application/atom+xml;\ncharset: UTF-8";
// The slash in the ID makes a missing percent-encoding visible: in an address it has to appear as
// a%2F1. The null summary covers a field that is present without a value.
const std::string Album = R"({"gphoto$id":{"$t":"a/1"},"title":{"$t":"Trip"},"summary":{"$t":null},
  "updated":{"$t":"2014-05-01T08:00:00.000Z"},"media$group":{"media$content":[{"url":"cover"}]}})";
// The keywords have uneven spacing, there are two thumbnails, and the author's data is spread over
// two array elements. The tests rely on each of these.
const std::string Photo = R"({"gphoto$id":{"$t":"p~1"},"gphoto$albumid":{"$t":"a/1"},"title":{"$t":"sea.jpg"},
  "summary":{"$t":"Blue"},"content":{"src":"image"},"georss$where":{"gml$Point":{"gml$pos":{"$t":"51.5 -0.25"}}},
  "media$group":{"media$keywords":{"$t":"a, b,c"},"media$thumbnail":[{"url":"thumb"},{"url":"other"}]},
  "author":[{"name":{"$t":"Ann B"}},{"gphoto$nickname":{"$t":"Ann"},"gphoto$user":{"$t":"u1"}}]})";
const std::string Comment = R"({"gphoto$id":{"$t":"c1"},"title":{"$t":"Bo"},"content":{"$t":"Nice"},
  "published":{"$t":"2014-05-02T09:00:00Z"},"author":[{"name":{"$t":"Bo C"}}]})";

// The feed carries a "next" link, and SearchesByPage expects more to be true after such an answer,
// although one photo came for a page of ten.
std::string Feed(const std::string& entries) {
  return R"({"feed":{"link":[{"rel":"next"},{"rel":"self"}],"entry":[)" + entries + "]}}";
}
std::string Entry(const std::string& entry) { return R"({"entry":)" + entry + "}"; }

// The using-declaration makes UpdateAlbum public here, so that the tests can call it directly.
struct TPicasa : TKoxQelPicasa {
  using TKoxQelPicasa::UpdateAlbum;
};

class PicasaTest : public ServiceTest<TPicasa> {
 protected:
  // Returns a reference into Component.Albums. It dangles once GetAlbums runs again, so callers
  // that reload the albums have to fetch it anew.
  TPicasaAlbum& ReadAlbum() {
    Service.Expect("GET " + Own).Headers({BearerHeader, JSONHeader}).Reply(Feed(Album));
    EXPECT_TRUE(Component.GetAlbums());
    return Component.Albums[0];
  }

  // The photo lives in the list of the album that ReadAlbum loaded, which is Component.Albums[0].
  // Both of that helper's limits on lifetime apply, and reading the photos again replaces it as
  // well.
  TPicasaPhoto& ReadPhoto() {
    auto& album = ReadAlbum();
    Service.Expect("GET " + Feeds + "user/default/albumid/a%2F1?imgmax=d&alt=json&key=KEY").Reply(Feed(Photo));
    return album.GetPhotos()[0];
  }
};

// The default answer has status 200 but is no feed, so a check of the status alone would let the
// sign-in pass. It shows up as "login failed" between the two "connected" events.
TEST_F(PicasaTest, SignsInAndJudgesTokensByTheParsedAnswer) {
  Service.Otherwise({200, "No feed for you"});
  EXPECT_FALSE(Component.Connect());
  // The feed address is a parameter inside an address that is itself a parameter, so its slash is
  // encoded twice: / becomes %2F and then %252F. The separator before state belongs to the outer
  // level and is encoded once, as %26.
  EXPECT_THAT(Web.SentTo, HasSubstr("picasaweb.google.com%252Fdata%252F%26state"));
  Service.Expect("POST https://accounts.google.com/o/oauth2/token").Reply(R"({"access_token":"acc3ss"})");
  Callback({"code=c0de"});
  // A feed without entries is still a parsed answer: an account that has no albums counts as
  // signed in.
  Service.Expect("GET " + Own).Headers({BearerHeader, JSONHeader}).Reply(R"({"feed":{}})");
  EXPECT_TRUE(Component.Connect());
  EXPECT_THAT(Events, ElementsAre("token", "connected", "login failed", "connected"));
}

TEST_F(PicasaTest, ReadsAlbumsPhotosAndComments) {
  auto& photo = ReadPhoto();
  auto& album = Component.Albums[0];
  // The display name comes out as "Item 0", not as the title. The time is taken as it stands in
  // the answer, without a shift to local time.
  EXPECT_EQ(std::tuple(album.Title, album.ImageURL, album.Updated, album.GetDisplayName()),
            std::tuple("Trip", "cover", TDateTime(2014, 5, 1, 8), "Item 0"));
  // Of the two thumbnails the first one wins, and the author is put together from both elements of
  // the array.
  EXPECT_EQ(std::tie(photo.ImageURL, photo.ThumbnailURL, photo.Author.FullName, photo.Author.NickName),
            std::tuple("image", "thumb", "Ann B", "Ann"));
  // The user in this address is the photo's author, u1, not "default". The album ID is encoded
  // while the tilde of p~1 stays plain.
  Service.Expect("GET " + Feeds + "user/u1/albumid/a%2F1/photoid/p~1?kind=comment&alt=json&key=KEY")
      .Reply(Feed(Comment));
  const auto& comment = Component.GetComments(photo)[0];
  EXPECT_EQ(std::tie(comment.ID, comment.Title, comment.Text, comment.PublishDate, comment.Author.FullName),
            std::tuple("c1", "Bo", "Nice", TDateTime(2014, 5, 2, 9), "Bo C"));

  // The connection breaks within the body. GetPhotos has to throw rather than show a partial list,
  // and the count must still be 1 afterwards.
  Service.Expect("GET <*>").Reply(Feed(Photo)).End(CutInBody);
  EXPECT_THROW(album.GetPhotos(), Exception);
  ASSERT_EQ(album.Photos.Count(), 1);

  // The copy is taken before the next call empties the album's photos. That its comment can still
  // be read later proves that Assign copies photos and comments instead of sharing them; the
  // photo's AlbumID does not come along.
  TPicasaAlbum copy;
  copy.Assign(album);
  // The size setting ends up in the address: ps94 gives imgmax=94u where the default gave
  // imgmax=d.
  album.MaxPhotoSize = ps94;
  Service.Expect("GET " + Feeds + "user/" + TrickyInPath + "/albumid/a%2F1?imgmax=94u&alt=json&key=KEY").Reply(403);
  EXPECT_EQ(album.GetPhotos(Tricky).Count(), 0);
  EXPECT_EQ(std::tie(copy.Photos[0].Comments[0].Text, copy.Photos[0].AlbumID), std::tuple("Nice", ""));
  // The body is a complete feed, but status 500 decides: the call fails and the album list ends up
  // empty.
  Service.Expect("GET " + Feeds + "user/Trip?alt=json&key=KEY").Reply(500, Feed(Album));
  // The argument is a string inside an album that this very call removes. The name has to reach
  // the address before the list is cleared, and the expected user/Trip shows that it does.
  EXPECT_FALSE(Component.GetAlbums(album.Title));
  EXPECT_EQ(Component.Albums.Count(), 0);
}

TEST_F(PicasaTest, SearchesByPage) {
  const auto search = "GET " + Feeds + "all?alt=json&kind=photo&q=";
  bool more = false;
  // Pages count from zero and the service's index from one: page 2 with 10 per page starts at 2 *
  // 10 + 1 = 21.
  Service.Expect(search + TrickyEncoded + "&max-results=10&start-index=21").Reply(Feed(Photo));
  EXPECT_EQ(Component.SearchPhotos(Tricky, more, 2, 10), 1);
  EXPECT_TRUE(more);
  // Without page arguments neither max-results nor start-index is sent.
  Service.Expect(search + "Blue").Reply(403);
  // The query is the summary of a result that the search itself discards, so it must be used
  // before the results are cleared. The failure also has to reset more, which is still true from
  // the search before.
  EXPECT_EQ(Component.SearchPhotos(Component.SearchResults[0].Summary, more), 0);
  EXPECT_FALSE(more);
}

// One album object goes through all three calls. It starts without an ID, and the later addresses
// can be built only because CreateAlbum fills the object from the reply.
TEST_F(PicasaTest, CreatesUpdatesAndDeletesAnAlbum) {
  TPicasaAlbum album;
  album.Title = Tricky;
  // The album has no summary, and the element is expected all the same, empty.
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
  // "If-Match: *" matches whatever version the server holds, so the update does not depend on a
  // stored entity tag. The a%2F1 comes from the answer to the creation.
  Service.Expect("PUT " + Entries + "a%2F1/9?v=2&key=KEY").Headers({AtomHeaders, "If-Match: *", "type: entry"});
  EXPECT_TRUE(Component.UpdateAlbum(album));
  Service.Expect("DELETE " + Entries + "a%2F1?key=KEY").Headers({BearerHeader, "If-Match: *"}).Reply(404);
  EXPECT_FALSE(Component.DeleteAlbum(album));
}

// The body must contain what the feed told about the photo, including parts such as the second
// thumbnail that no test reads from a field.
TEST_F(PicasaTest, WritesBackAndDeletesAPhoto) {
  auto& photo = ReadPhoto();
  // The tilde of p~1 is encoded here and plain in the deletion below. Both spellings name the same
  // resource, but the expectations compare text, so each has to match its own call.
  Service.Expect("PUT " + Entries + "a%2F1/photoid/p%7E1?v=2&key=KEY")
      .Headers({AtomHeaders, "If-Match: *", "type: entry"});
  EXPECT_TRUE(Component.UpdatePhoto(photo));
  // The entry as read, in its Atom form, with the namespaces and the category of the photo's writer.
  const std::string read =
      "<entry xmlns='http://www.w3.org/2005/Atom' xmlns:media='http://search.yahoo.com/mrss/' "
      "xmlns:gml='http://www.opengis.net/gml' xmlns:georss='http://www.georss.org/georss'><gphoto:id>p~1</gphoto:id>"
      "<gphoto:albumid>a/1</gphoto:albumid><title>sea.jpg</title><summary>Blue</summary><content src='image'/>"
      "<georss:where><gml:Point><gml:pos>51.5 -0.25</gml:pos></gml:Point></georss:where><media:group>"
      "<media:keywords>a,b,c</media:keywords><media:thumbnail url='thumb'/><media:thumbnail url='other'/>"
      "</media:group><author><name>Ann B</name></author><author><gphoto:nickname>Ann</gphoto:nickname>"
      "<gphoto:user>u1</gphoto:user></author><category scheme='http://schemas.google.com/g/2005#kind' "
      "term='http://schemas.google.com/photos/2007#photo'/></entry>";
  // XMLLines is applied to both sides, so the comparison is made on that form and not on the raw
  // strings. The keywords lose their blanks: "a, b,c" is written as "a,b,c".
  EXPECT_EQ(XMLLines(Service.Requests().back().Body), XMLLines(read));
  // With this longitude the georss:where element is expected to vanish as a whole, although the
  // latitude is still 51.5.
  photo.Longitude = -1;
  // The update is refused, yet its request was sent, so the body can still be compared.
  Service.Expect("PUT <*>").Reply(409);
  EXPECT_FALSE(Component.UpdatePhoto(photo));
  const auto placeless = "<georss:where><gml:Point><gml:pos>51.5 -0.25</gml:pos></gml:Point></georss:where>";
  EXPECT_EQ(XMLLines(Service.Requests().back().Body), XMLLines(ReplaceAll(read, placeless, "")));
  Service.Expect("DELETE " + Entries + "a%2F1/photoid/p~1?key=KEY");
  EXPECT_TRUE(Component.DeletePhoto(photo));
}

/// A feed of photos as the service sends it, with what the model does not hold: sizes, the camera's data, links.
const std::string FullPhotos = R"({"version":"1.0","encoding":"UTF-8","feed":{"xmlns":"http://www.w3.org/2005/Atom",
  "xmlns$gphoto":"http://schemas.google.com/photos/2007","xmlns$media":"http://search.yahoo.com/mrss/",
  "xmlns$exif":"http://schemas.google.com/photos/exif/2007","xmlns$georss":"http://www.georss.org/georss",
  "xmlns$gml":"http://www.opengis.net/gml","xmlns$gd":"http://schemas.google.com/g/2005",
  "xmlns$app":"http://www.w3.org/2007/app","entry":[{"gd$etag":"\"YD0qeyI.\"",
  "id":{"$t":"https://picasaweb.google.com/data/entry/user/u1/albumid/a1/photoid/p1"},
  "published":{"$t":"2014-05-01T08:00:00.000Z"},"updated":{"$t":"2014-05-02T08:00:00.000Z"},
  "app$edited":{"$t":"2014-05-02T08:00:00.000Z"},
  "category":[{"scheme":"http://schemas.google.com/g/2005#kind","term":"http://schemas.google.com/photos/2007#photo"}],
  "title":{"$t":"sea.jpg","type":"text"},"summary":{"$t":"Blue","type":"text"},
  "content":{"type":"image/jpeg","src":"https://lh3.test/sea.jpg"},
  "link":[{"rel":"edit","type":"application/atom+xml","href":"https://picasaweb.google.com/data/entry/p1"}],
  "gphoto$id":{"$t":"p1"},"gphoto$albumid":{"$t":"a1"},"gphoto$access":{"$t":"private"},"gphoto$width":{"$t":"1600"},
  "gphoto$height":{"$t":"1200"},"gphoto$size":{"$t":"345678"},"gphoto$commentingEnabled":{"$t":"true"},
  "exif$tags":{"exif$make":{"$t":"Canon"},"exif$model":{"$t":"EOS 5D"},"exif$iso":{"$t":"100"}},
  "georss$where":{"gml$Point":{"gml$pos":{"$t":"51.5 -0.25"}}},
  "media$group":{"media$content":[{"url":"https://lh3.test/sea.jpg","height":1200,"width":1600,"type":"image/jpeg",
  "medium":"image"}],"media$credit":[{"$t":"Ann"}],"media$keywords":{"$t":"sea, boat"},
  "media$description":{"$t":"Blue","type":"plain"},"media$title":{"$t":"sea.jpg","type":"plain"}}}]}})";

// Each row reads the same photo, changes one field and compares the whole body sent. A field that
// the component dropped or altered on the way would show up even if the model has no member for
// it.
TEST_F(PicasaTest, WritesBackAllThatItReadWithOnlyTheChangedFieldChanged) {
  // The entry in its Atom form, with the namespaces of the feed and the keywords as the writer joins them.
  const std::string read =
      "<entry gd:etag='\"YD0qeyI.\"' xmlns='http://www.w3.org/2005/Atom' "
      "xmlns:gphoto='http://schemas.google.com/photos/2007' xmlns:media='http://search.yahoo.com/mrss/' "
      "xmlns:exif='http://schemas.google.com/photos/exif/2007' xmlns:georss='http://www.georss.org/georss' "
      "xmlns:gml='http://www.opengis.net/gml' xmlns:gd='http://schemas.google.com/g/2005' "
      "xmlns:app='http://www.w3.org/2007/app'>"
      "<id>https://picasaweb.google.com/data/entry/user/u1/albumid/a1/photoid/p1</id>"
      "<published>2014-05-01T08:00:00.000Z</published><updated>2014-05-02T08:00:00.000Z</updated>"
      "<app:edited>2014-05-02T08:00:00.000Z</app:edited>"
      "<category scheme='http://schemas.google.com/g/2005#kind' term='http://schemas.google.com/photos/2007#photo'/>"
      "<title type='text'>sea.jpg</title><summary type='text'>Blue</summary>"
      "<content type='image/jpeg' src='https://lh3.test/sea.jpg'/>"
      "<link rel='edit' type='application/atom+xml' href='https://picasaweb.google.com/data/entry/p1'/>"
      "<gphoto:id>p1</gphoto:id><gphoto:albumid>a1</gphoto:albumid><gphoto:access>private</gphoto:access>"
      "<gphoto:width>1600</gphoto:width><gphoto:height>1200</gphoto:height><gphoto:size>345678</gphoto:size>"
      "<gphoto:commentingEnabled>true</gphoto:commentingEnabled>"
      "<exif:tags><exif:make>Canon</exif:make><exif:model>EOS 5D</exif:model><exif:iso>100</exif:iso></exif:tags>"
      "<georss:where><gml:Point><gml:pos>51.5 -0.25</gml:pos></gml:Point></georss:where>"
      "<media:group><media:content url='https://lh3.test/sea.jpg' height='1200' width='1600' type='image/jpeg' "
      "medium='image'/><media:credit>Ann</media:credit><media:keywords>sea,boat</media:keywords>"
      "<media:description type='plain'>Blue</media:description><media:title type='plain'>sea.jpg</media:title>"
      "</media:group></entry>";
  // A row holds the field's name, the change, the text to look for in the read entry and its
  // replacement. The wildcard stands for a stretch that is kept: the FileName row turns sea.jpg
  // into boat.jpg, leaves everything up to media:title alone and removes that element. The
  // "nothing" row replaces a tag with itself, so the body must equal the entry as read.
  const TWriteBackRow<TPicasaPhoto> rows[] = {
      {"nothing", [](auto&) {}, "<id>", "<id>"},
      // The media group's title and description are copies of the two, which go when they change.
      {"FileName", [](auto& p) { p.FileName = "boat.jpg"; },
       "'text'>sea.jpg<<*><media:title type='plain'>sea.jpg</media:title>", "'text'>boat.jpg<<*>"},
      {"Summary", [](auto& p) { p.Summary = "Grey"; },
       "'text'>Blue<<*><media:description type='plain'>Blue</media:description>", "'text'>Grey<<*>"},
      {"Tags", [](auto& p) { p.Tags.Add("sun"); }, "sea,boat<", "sea,boat,sun<"},
      {"Latitude", [](auto& p) { p.Latitude = 52; }, ">51.5 ", ">52 "},
      {"Longitude", [](auto& p) { p.Longitude = 1.5; }, " -0.25<", " 1.5<"},
      {"position cleared", [](auto& p) { p.Latitude = NoPosition; },
       "<georss:where><gml:Point><gml:pos>51.5 -0.25</gml:pos></gml:Point></georss:where>", ""},
  };
  // Album and photo are read afresh for each row; otherwise the change of one row would still be
  // there in the next.
  for (const auto& row : rows) {
    auto& album = ReadAlbum();
    // The short Album entry has the ID a/1, whereas the photo in FullPhotos says that it belongs
    // to a1. The album is renamed so that the address read and the address written agree.
    album.ID = "a1";
    Service.Expect("GET " + Feeds + "user/default/albumid/a1?imgmax=d&alt=json&key=KEY").Reply(FullPhotos);
    auto& photo = album.GetPhotos()[0];
    row.Change(photo);
    Service.Expect("PUT " + Entries + "a1/photoid/p1?v=2&key=KEY");
    Component.UpdatePhoto(photo);
    EXPECT_EQ(XMLLines(Service.Requests().back().Body), XMLLines(Changed(read, row))) << row.Field;
  }
}

// The same check for albums. The feed's entry has no category, so the one at the end of the
// expected text is added by the writer.
TEST_F(PicasaTest, WritesBackAllOfAnAlbumWithOnlyTheChangedFieldChanged) {
  const std::string fullAlbum = R"({"feed":{"xmlns":"http://www.w3.org/2005/Atom",
  "xmlns$gphoto":"http://schemas.google.com/photos/2007","xmlns$media":"http://search.yahoo.com/mrss/",
  "xmlns$georss":"http://www.georss.org/georss","xmlns$gml":"http://www.opengis.net/gml","entry":[{
  "id":{"$t":"https://picasaweb.google.com/data/entry/api/user/u1/albumid/a1"},"title":{"$t":"Trip","type":"text"},
  "summary":{"$t":"Cork","type":"text"},"gphoto$id":{"$t":"a1"},"gphoto$location":{"$t":"Cork"},
  "gphoto$access":{"$t":"protected"},"gphoto$timestamp":{"$t":"1399000000000"},"gphoto$numphotos":{"$t":"3"},
  "georss$where":{"gml$Point":{"gml$pos":{"$t":"51.9 -8.5"}}},
  "media$group":{"media$title":{"$t":"Trip","type":"plain"},"media$description":{"$t":"Cork","type":"plain"}}}]}})";
  const std::string read =
      "<entry xmlns='http://www.w3.org/2005/Atom' xmlns:gphoto='http://schemas.google.com/photos/2007' "
      "xmlns:media='http://search.yahoo.com/mrss/' xmlns:georss='http://www.georss.org/georss' "
      "xmlns:gml='http://www.opengis.net/gml'>"
      "<id>https://picasaweb.google.com/data/entry/api/user/u1/albumid/a1</id><title type='text'>Trip</title>"
      "<summary type='text'>Cork</summary><gphoto:id>a1</gphoto:id><gphoto:location>Cork</gphoto:location>"
      "<gphoto:access>protected</gphoto:access><gphoto:timestamp>1399000000000</gphoto:timestamp>"
      "<gphoto:numphotos>3</gphoto:numphotos><georss:where><gml:Point><gml:pos>51.9 -8.5</gml:pos></gml:Point>"
      "</georss:where><media:group><media:title type='plain'>Trip</media:title>"
      "<media:description type='plain'>Cork</media:description></media:group>"
      "<category scheme='http://schemas.google.com/g/2005#kind' "
      "term='http://schemas.google.com/photos/2007#album'/></entry>";
  // Clearing the summary must leave an empty element rather than none, so that the request still
  // mentions the field. The media group's copy of it goes, as with any other change to title or
  // summary.
  const TWriteBackRow<TPicasaAlbum> rows[] = {
      {"nothing", [](auto&) {}, "<id>", "<id>"},
      {"Title", [](auto& a) { a.Title = "Tour"; }, "'text'>Trip<<*><media:title type='plain'>Trip</media:title>",
       "'text'>Tour<<*>"},
      {"Summary", [](auto& a) { a.Summary = "Kerry"; },
       "'text'>Cork<<*><media:description type='plain'>Cork</media:description>", "'text'>Kerry<<*>"},
      {"Summary cleared", [](auto& a) { a.Summary.clear(); },
       "<summary type='text'>Cork</summary><*><media:description type='plain'>Cork</media:description>",
       "<summary type='text'/><*>"},
  };
  // GetAlbums refills the list for each row, which undoes the previous change. Albums[0] is looked
  // up after that call for the same reason.
  for (const auto& row : rows) {
    Service.Expect("GET " + Own).Reply(fullAlbum);
    Component.GetAlbums();
    row.Change(Component.Albums[0]);
    Service.Expect("PUT " + Entries + "a1/9?v=2&key=KEY");
    Component.UpdateAlbum(Component.Albums[0]);
    EXPECT_EQ(XMLLines(Service.Requests().back().Body), XMLLines(Changed(read, row))) << row.Field;
  }
}

TEST_F(PicasaTest, UploadsBetweenItsEvents) {
  auto& album = ReadAlbum();
  const auto file = Folder.Write("sea.png", "IMAGE");
  // The handler receives a null photo when the upload failed, which is recorded as "none".
  Component.OnAfterAddPhoto = [&](auto*, auto&, auto* photo) { Events.push_back(photo ? photo->ID : "none"); };
  // The title is the path exactly as passed in, and the blank after the comma in the keywords is
  // dropped while the quotes stay. A position of 0 0 is written, since zero is a real coordinate
  // and does not mean that none was given.
  Service.Expect("POST " + Feeds + "user/default/albumid/a%2F1?alt=json&key=KEY")
      .Headers({BearerHeader, "MIME-version: 1.0", "Content-Type: multipart/related; boundary=AaB03x"})
      .Body(
          "\r\n\r\nMedia multipart posting\r\n--AaB03x\r\nContent-Type: application/atom+xml\r\n\r\n<entry<*><title>" +
          file + "</title>\r\n<summary>" + TrickyInXML +
          "</summary><*>>x,\"y z\"</media:keywords><*><gml:pos>0 0<<*></entry>\r\n"
          "\r\n--AaB03x\r\nContent-Type: image/jpeg\r\n\r\nIMAGE\r\n--AaB03x--\r\n")
      .Reply(201, Entry(Photo));
  const auto* photo = Component.UploadPhoto(album, file, Tricky, "x, \"y z\"", 0, 0);
  // The pointer returned is the album's own item, so the album keeps ownership and the caller must
  // not delete it.
  EXPECT_EQ(photo, &album.Photos[0]);
  // A well-formed entry in a 403 answer must not become a photo: the status is judged before the
  // body counts.
  Service.Expect("POST <*>").Reply(403, Entry(Photo));
  EXPECT_EQ(Component.UploadPhoto(album, file), nullptr);
  EXPECT_EQ(Component.UploadPhoto(album, Folder.Path("missing")), nullptr);
  // A handler that clears allow stops the upload, so no request is expected.
  Component.OnBeforeAddPhoto = [](auto*, auto&, bool& allow) { allow = false; };
  EXPECT_EQ(Component.UploadPhoto(album, file), nullptr);
  // Four calls leave three events, so not each of them gets as far as OnAfterAddPhoto.
  EXPECT_THAT(Events, ElementsAre("p~1", "none", "none"));
}

TEST_F(PicasaTest, UploadsAFolderOnlyIntoAnAlbumThatExists) {
  // The path names a file that is not there: only its folder matters, and the files found in it
  // are uploaded.
  const auto addFolder = [&] { return Component.AddFolderToAlbum(Folder.Path("ignored.png"), "Trip"); };
  // The folder is still empty, so the call gives up before it creates an album; no request is
  // expected.
  EXPECT_EQ(addFolder(), nullptr);
  Folder.Write("a.jpg", "A");
  // When the album cannot be created, nothing is uploaded and no half-made album stays in the
  // list.
  Service.Expect("POST " + Own).Reply(403);
  EXPECT_EQ(addFolder(), nullptr);
  EXPECT_EQ(Component.Albums.Count(), 0);

  Service.Expect("POST " + Own).Reply(201, Entry(Album));
  // Three uploads over two calls: the first sends a.jpg, the second sends a.jpg again and then b.
  // No second creation is expected, because the second call finds the album by its title.
  for (const char* name : {"a.jpg", "a.jpg", "b"}) {
    Service.Expect("POST <*>/a%2F1?<*>").Body(std::string("<*>/") + name + "</title><*>").Reply(Entry(Photo));
  }
  const auto* album = addFolder();
  Folder.Write("b", "B");
  EXPECT_EQ(addFolder(), album);
  EXPECT_EQ(Component.Albums[0].Photos.Count(), 3);
}

// The names are chosen to clash or to lead out of the folder. A.JPG differs from a.jpg in case
// alone and becomes A(1).JPG, the slash in ../x.png turns into an underscore, and the empty name
// falls back to the photo's ID, 3.
TEST_F(PicasaTest, DownloadsEachPhotoIntoItsOwnFileInsideTheFolder) {
  TPicasaAlbum album;
  for (const char* name : {"a.jpg", "A.JPG", "../x.png", "", "renamed", "skipped", "gone"}) {
    auto& photo = album.Photos.Add();
    photo.ID = std::to_string(photo.Index());
    photo.FileName = name;
    photo.ImageURL = Service.Local("https://img.example/" + photo.ID);
    // Only the first five are answered with an image. Photo 5 is vetoed by the handler and must
    // cause no request, and photo 6 gets a 404 below.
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
  // The folder must hold exactly the files that were reported, so the 404 may not leave an empty
  // or partial one behind.
  EXPECT_THAT(Folder.Names("new"), testing::UnorderedElementsAreArray(Events));
  // The content is the photo's ID, which proves that the renamed file belongs to the second photo
  // and did not overwrite the first.
  EXPECT_EQ(Folder.Read("new/A(1).JPG"), "1");

  album.Photos[0].FileName = "../my.jpgs.jpg";
  // With no folder given, the handler gets a bare file name and puts it into the test's own
  // folder.
  Component.OnBeforeDownloadPhoto = [&](auto*, auto&, std::string& file, bool&) { file = Folder.Path(file); };
  Service.Expect("GET https://img.example/0").Reply("0");
  EXPECT_TRUE(Component.DownloadPhoto("", album.Photos[0]));
  EXPECT_EQ(Events.back(), ".._my.jpgs.jpg");
}

// The handler and the list being downloaded both belong to the component. After the handler
// returns, neither may be touched, and the call has to end with an exception that says so.
TEST_F(PicasaTest, StopsWhenAHandlerDestroysTheComponent) {
  auto picasa = std::make_unique<TKoxQelPicasa>();
  picasa->SearchResults.Add();
  picasa->OnBeforeDownloadPhoto = [&](auto&&...) { picasa.reset(); };
  EXPECT_THAT(Thrown([&] { picasa->DownloadToFolder(Folder.Path(), picasa->SearchResults); }), HasSubstr("destroyed"));
}

TEST_F(PicasaTest, TellsWhyEachCallFailed) {
  auto& album = ReadAlbum();
  TPicasaPhoto photo;
  photo.ID = "p1";
  photo.AlbumID = "a1";
  photo.Author.ID = "u1";
  bool more = false;
  const auto file = Folder.Write("sea.png", "IMAGE");
  ExpectUnreadFileTold(Component, Folder.Path("missing"),
                       [&] { Component.UploadPhoto(album, Folder.Path("missing")); });
  // A row holds the call's name, the request it makes, an answer that lets it succeed and the call
  // itself. The album comes from ReadAlbum, while the photo stands alone with IDs of its own.
  const TCallRow calls[] = {
      {"GetPhotos",
       "GET " + Feeds + "user/default/albumid/a%2F1?imgmax=d&alt=json&key=KEY",
       {200, Feed(Photo)},
       [&] { album.GetPhotos(); }},
      {"SearchPhotos",
       "GET " + Feeds + "all?alt=json&kind=photo&q=sea",
       {200, Feed(Photo)},
       [&] { Component.SearchPhotos("sea", more); }},
      {"GetComments",
       "GET " + Feeds + "user/u1/albumid/a1/photoid/p1?kind=comment&alt=json&key=KEY",
       {200, Feed(Comment)},
       [&] { Component.GetComments(photo); }},
      {"UploadPhoto",
       "POST " + Feeds + "user/default/albumid/a%2F1?alt=json&key=KEY",
       {201, Entry(Photo)},
       [&] { Component.UploadPhoto(album, file); }},
      {"CreateAlbum", "POST " + Own, {201, Entry(Album)}, [&] { Component.CreateAlbum(album); }},
      // Last, since it replaces the albums.
      {"GetAlbums", "GET " + Own, {200, Feed(Album)}, [&] { Component.GetAlbums(); }},
  };
  ExpectEachFailureTold(Component, calls, AndProxyPage(GoogleAtomFailures));
  // Picasa answers these with a 200 alone.
  auto& read = Component.Albums[0];
  // The album is fetched from the list again, because the GetAlbums row replaced the one that the
  // earlier reference named. These calls succeed on the status alone, so they run without the
  // proxy page that the reading calls also face.
  const TCallRow unread[] = {
      {"UpdateAlbum", "PUT " + Entries + "a%2F1/9?v=2&key=KEY", {200}, [&] { Component.UpdateAlbum(read); }},
      {"UpdatePhoto", "PUT " + Entries + "a1/photoid/p1?v=2&key=KEY", {200}, [&] { Component.UpdatePhoto(photo); }},
      {"DeleteAlbum", "DELETE " + Entries + "a%2F1?key=KEY", {200}, [&] { Component.DeleteAlbum(read); }},
      {"DeletePhoto", "DELETE " + Entries + "a1/photoid/p1?key=KEY", {200}, [&] { Component.DeletePhoto(photo); }},
  };
  ExpectEachFailureTold(Component, unread, GoogleAtomFailures);
}

// No result is compared here: the calls only have to get through each answer without bringing the
// test down.
TEST_F(PicasaTest, SurvivesHostileAnswers) {
  bool more = false;
  TPicasaAlbum album;
  const auto file = Folder.Write("a.jpg", "A");
  SweepHostileAnswers(Feed(Album), [&] { Component.GetAlbums(); });
  SweepHostileAnswers(Feed(Photo), [&] { Component.SearchPhotos("x", more); });
  SweepHostileAnswers(Feed(Comment), [&] { Component.GetComments(album.Photos.Add()); });
  // The entry has just an ID, which is enough for AddFolderToAlbum to treat the album as created
  // and go on to the upload.
  SweepHostileAnswers(Entry(R"({"gphoto$id":{"$t":"1"}})"), [&] {
    Component.TestTokens();
    Component.AddFolderToAlbum(file, "New");
    Component.Albums.Add().GetPhotos();
    // Without this the next round would find the album "New" in the list and skip the creation
    // that is meant to meet the bad answer.
    Component.Albums.Clear();
  });
}

}  // namespace
}  // namespace kalvern::test
