/*
 * Drives the Flickr component through scripted HTTP exchanges and compares its return values, its
 * collections and the recorded events. A test first queues the request it expects together with
 * the answer, then makes the call that sends it. The constants are bare answer members that Ok
 * wraps into a complete JSON reply, and the fixture's helpers spell out the request text in full,
 * with <*> for the parts that change from run to run. Parameter order and encoding are therefore
 * part of what is tested. Where a call must fail without reaching the service, no request is
 * queued for it.
 */
#include "kalvern/platform/system/PrivateFiles.h"
#include "kalvern/social/flickr/VOVizodFlickr.h"
#include "tests/support/ServiceTest.h"

namespace kalvern::test {
namespace {

using namespace flickr;

const std::string OAuth = "https://www.flickr.com/services/oauth/";
const std::string Consumer =
    "oauth_consumer_key=KEY&oauth_nonce=<*>&oauth_signature_method=HMAC-SHA1&oauth_timestamp=<*>";
const std::string Authorization =
    R"(Authorization: OAuth oauth_consumer_key="KEY",<*>,oauth_version="1.0",oauth_token="acc3ss")";
// The token is r+1 in encoded form. Callbacks pass it decoded, and the authorize and access_token
// URLs must carry r%2B1 again, so a skipped decode would show up as r%252B1. The secret comes
// first because its name also begins with oauth_token, which a prefix search would hit by mistake.
const std::string RequestToken = "oauth_token_secret=r3quest-s3cret&oauth_token=r%2B1";
const std::string AccessToken = "oauth_token_secret=acc3ss-s3cret&fullname=Ann%20B&oauth_token=acc3ss";
const std::string Refusal = R"({"stat":"fail","code":98,"message":"Not ok"})";
// The photoid element sits inside an XML comment, so searching the text for that tag would turn
// this refusal into an upload with id 1.
const std::string UploadRefusal = R"(<rsp stat="fail"><err code="5"><!-- no <photoid>1</photoid> --></err></rsp>)";

const std::string User = R"("user":{"id":"1@N0","username":{"_content":"ann"}})";
// The page count is a number and the total a string, and both must be read as integers. The only
// digit 3 is the page count, which lets a test change it with ReplaceAll.
const std::string Stream =
    R"("photos":{"pages":3,"total":"250","photo":[{"id":"p1","secret":"s","server":"9","owner":"o","title":"Sea"}]})";
const std::string Sets = R"("photosets":{"photoset":[{"id":"s1","secret":"s","server":"9","primary":"p1",
  "title":{"_content":"Trip"},"description":{"_content":"Rome"}}]})";
// The date is a number here but a string in Comments, and both are expected as the text 12. The
// null description must be read as an empty string.
const std::string Galleries = R"("galleries":{"gallery":[{"id":"g1","url":"u","owner":"o","date_create":12,
  "title":{"_content":"Best"},"description":{"_content":null}}]})";
const std::string Sizes = R"("sizes":{"size":[{"label":"Square","width":75,"height":"50","url":"page","source":"small"},
  {"label":"Large","source":"large"}]})";
// One coordinate is a string and the other a number. The second tag has only its text, which must
// be enough for it to be written back.
const std::string Info = R"("photo":{"title":{"_content":"New"},"location":{"latitude":"51.5","longitude":-0.25},
  "tags":{"tag":[{"id":"t1","author":"o","_content":"sea"},{"_content":"blue"}]}})";
const std::string Comments =
    R"("comments":{"comment":[{"id":"c1","author":"o","authorname":"Bo","date_create":"12","_content":"Nice"}]})";

// The capital O makes each successful JSON answer also check that the status is compared without
// regard to case. The default member keeps the JSON valid after the comma.
std::string Ok(const std::string& members = R"("x":0)") { return R"({"stat":"Ok",)" + members + "}"; }
std::string Uploaded(const std::string& id) {
  return "<?xml version=\"1.0\"?>\n<rsp stat=\"ok\">\n<photoid secret=\"s\">" + id + "</photoid>\n</rsp>\n";
}
// The value goes in unencoded, and the part has no closing boundary, so FilePart has to come last
// in a body.
std::string Field(const std::string& name, const std::string& value) {
  return "--AaB03x\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}
std::string FilePart(const std::string& name) {
  return "--AaB03x\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"" + name +
         "\"\r\nContent-Type: application/octet-stream\r\n\r\nIMAGE\r\n--AaB03x--\r\n";
}

class FlickrTest : public ServiceTest<TKoxQelFlickr> {
 protected:
  // The caller's own parameters must already be encoded and come before the common ones. With
  // "user_id=u" the query starts "user_id=u&nojsoncallback=1", and with an empty string the
  // ampersand is dropped too. A GET expects no headers, while a POST expects the Authorization
  // header in addition to the OAuth parameters in the query.
  TExpectation& Call(const std::string& verb, const std::string& method, const std::string& own) {
    return Service
        .Expect(verb + " https://api.flickr.com/services/rest?" + own + (own.empty() ? "" : "&") +
                "nojsoncallback=1&format=json&" + Consumer + "&oauth_token=acc3ss&oauth_version=1.0&method=flickr." +
                method + "&oauth_signature=<*>")
        .Headers(verb == "GET" ? TLines{} : TLines{Authorization});
  }
  void Get(const std::string& method, const std::string& own, const std::string& answer) {
    Call("GET", method, own).Reply(answer);
  }
  // Parameters of a POST travel in the query, so the body must be empty.
  void Post(const std::string& method, const std::string& own, const std::string& answer = Ok()) {
    Call("POST", method, own).Body("").Reply(answer);
  }
  // Here the URL has no query at all: the OAuth values are expected only in the header and the
  // other fields only in the multipart body.
  void Upload(const std::string& parts, const std::string& answer, const std::string& path = "upload") {
    Service.Expect("POST https://up.flickr.com/services/" + path + "/")
        .Headers({Authorization, MultipartHeader})
        .Body(parts)
        .Reply(answer);
  }

  // Puts an item with nothing but an id into a list without asking the service. The reference is
  // to the list's own item, so changes made through it are seen by the component.
  template <class TItem>
  static TItem& Add(TCollection<TItem>& list, const std::string& id) {
    auto& item = list.Add();
    item.ID = id;
    return item;
  }
};

TEST_F(FlickrTest, SignsInFromConnectToOnConnected) {
  // A leftover user id must not survive a new sign-in: it is empty once the token is stored, and
  // test.login then fills it.
  Component.UserID = "previous";
  Service
      .Expect("GET " + OAuth + "request_token?oauth_callback=https://app.test/?clientid=<*>&" + Consumer +
              "&oauth_version=1.0&oauth_signature=<*>")
      .Reply(RequestToken);
  // Without an access token Connect can only send the user to the authorize page, so it returns
  // false. The later call has the token, confirms it with test.login and returns true.
  EXPECT_FALSE(Component.Connect());
  EXPECT_EQ(Component.App.CallBackURL, "https://app.test/?clientid=" + RoutingKey());
  EXPECT_EQ(Web.Destination(), "relay " + OAuth + "authorize?oauth_token=r%2B1&perms=delete");

  Service
      .Expect("GET " + OAuth + "access_token?" + Consumer +
              "&oauth_token=r%2B1&oauth_verifier=c0de%26&oauth_version=1.0&oauth_signature=<*>")
      .Reply(AccessToken);
  Callback({"oauth_token=r+1"}, "clientid");  // without a verifier it redeems nothing
  Callback({"oauth_token=r+1", "oauth_verifier=c0de&"}, "clientid");
  EXPECT_EQ(std::tuple(Stored("ACCESS_TOKEN"), Component.UserID), std::tuple("acc3ss", ""));
  ExpectKeySpent("clientid");
  Get("test.login", "", Ok(User));
  EXPECT_TRUE(Component.Connect());
  EXPECT_EQ(std::tie(Component.UserID, Component.UserName), std::tuple("1@N0", "ann"));
  // The callback reports the token and then the connection; the second "connected" comes from the
  // second Connect.
  EXPECT_THAT(Events, ElementsAre("token", "connected", "connected"));
  ExpectValidSignatures(true);
}

TEST_F(FlickrTest, AFailedLoginStoresAndReportsNothing) {
  // The body holds a usable token, but the status is 401, so the authorize URL below must carry an
  // empty one.
  Service.Expect("GET <*>request_token<*>").Reply(401, RequestToken);
  Component.DoAuth();
  EXPECT_EQ(Web.Destination(), "relay " + OAuth + "authorize?oauth_token=&perms=delete");
  Callback({}, "clientid");
  // Split at the ampersands, the first answer has a secret but no field named oauth_token: that
  // text occurs only inside the value of debug_sbs. The second has a token but no secret. Neither
  // may count as a login.
  for (const char* answer : {"oauth_problem=x&debug_sbs=oauth_token=a&oauth_token_secret=b&c=d&e=f", "oauth_token=a"}) {
    Service.Expect("GET <*>request_token<*>").Reply(RequestToken);
    Component.DoAuth();
    Service.Expect("GET <*>access_token<*>").Reply(answer);
    Callback({"oauth_token=r+1", "oauth_verifier=c0de"}, "clientid");
  }
  EXPECT_EQ(Component.FToken_Access, "");
  EXPECT_THAT(Events, IsEmpty());
}

TEST_F(FlickrTest, ACallbackOfAnotherRequestTokenSpendsNoKey) {
  const TStringList genuine{"oauth_token=r+1", "oauth_verifier=c0de"};
  // The strays arrive while the key is still valid and carry another token, the right one in the
  // wrong case, an empty one or none. The token must match exactly, and a missing one must not
  // pass as a match. Only one access_token request is queued per row, with the genuine verifier.
  const struct {
    const char* Name;
    std::vector<TStringList> Strays;
  } rows[] = {
      {"the genuine callback alone", {}},
      {"strays with the key first",
       {{"oauth_token=another", "oauth_verifier=att4ck"},
        {"oauth_token=R+1", "oauth_verifier=att4ck"},
        {"oauth_token=", "oauth_verifier=att4ck"},
        {"oauth_verifier=att4ck"}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    // The rows share one component and one event list, so events of the previous row would spoil
    // the exact comparison below.
    Events.clear();
    Service.Expect("GET <*>request_token<*>").Reply(RequestToken);
    Component.DoAuth();
    for (const auto& stray : row.Strays) Callback(stray, "clientid");
    Service.Expect("GET " + OAuth + "access_token?<*>&oauth_token=r%2B1&oauth_verifier=c0de&<*>").Reply(AccessToken);
    Callback(genuine, "clientid");
    EXPECT_THAT(Events, ElementsAre("token", "connected"));
    // Played again, the genuine callback finds its key spent.
    Callback(genuine, "clientid");
    EXPECT_THAT(Events, ElementsAre("token", "connected"));
    EXPECT_EQ(Controller.Clients[0].ID, "");
  }
}

TEST_F(FlickrTest, OnlyAnOkAnswerIsAResult) {
  // The rows are a stated failure, an object without a status, an array that merely contains "ok",
  // an empty body, and a good body under status 500. Both the HTTP status and the stat member have
  // to agree.
  for (const TReply& reply : {TReply{200, Refusal}, {200, "{}"}, {200, R"(["ok"])"}, {200, ""}, {500, Ok()}}) {
    Call("GET", "x", "q=" + TrickyInQuery + "%20~").Reply(reply.Status, reply.Body);
    // A parameter without a value is left out of the request: "empty=" has no counterpart in the
    // expected query. The space becomes %20 and the tilde stays as it is.
    EXPECT_FALSE(Component.PerformGetURL("flickr.x", {"q=" + Tricky + " ~", "empty="}));
    // The raw body stays available even when the answer was rejected, so a caller can look up the
    // reason.
    EXPECT_EQ(Component.LastRequestData(), reply.Body);
  }
  ExpectValidSignatures(true);
}

TEST_F(FlickrTest, ReadsTheStreamByPage) {
  Component.UserID = "1@N0";
  Get("people.getPhotos", "user_id=1@N0", Ok(Stream));
  EXPECT_TRUE(Component.GetPhotoStream());
  const auto& photo = Component.PhotoStream[0];
  EXPECT_EQ(std::tie(photo.ID, photo.Secret, photo.Server, photo.Title), std::tuple("p1", "s", "9", "Sea"));

  // Starting at -1 shows whether a call wrote to these variables, since the answers used here
  // never contain that value.
  int pages = -1, total = -1;
  const auto state = [&] { return std::tuple(pages, total, Component.PhotoStream.Count()); };
  Get("people.getPhotos", "user_id=o&page=2&per_page=100", Refusal);
  // The user id is passed from a photo in the list that this call empties, yet the request must
  // still say user_id=o. A page size of 501 is sent as 100. On refusal the counts keep their old
  // values but the list is cleared, so photo must not be used from here on.
  EXPECT_FALSE(Component.GetPhotoStreamEx(photo.Owner, 2, 501, pages, total));
  EXPECT_EQ(state(), std::tuple(-1, -1, 0));
  // An empty user id falls back to Component.UserID. A page size of 0 is sent unchanged, whereas
  // -1 further down becomes 100.
  Get("people.getPhotos", "user_id=1@N0&page=1&per_page=0", Ok(Stream));
  EXPECT_TRUE(Component.GetPhotoStreamEx("", 1, 0, pages, total));
  EXPECT_EQ(state(), std::tuple(3, 250, 1));
  // With a page count of 0 the listed photo is ignored: the call succeeds with total 250 and an
  // empty stream.
  Get("people.getPhotos", "user_id=1@N0&page=1&per_page=100", Ok(ReplaceAll(Stream, "3", "0")));
  EXPECT_TRUE(Component.GetPhotoStreamEx("", 1, -1, pages, total));
  EXPECT_EQ(state(), std::tuple(0, 250, 0));
}

TEST_F(FlickrTest, ReadsAndWritesBackAPhoto) {
  // A photo without an id fails at once, and no request is queued for it.
  EXPECT_FALSE(Add(Component.PhotoStream, "").GetSizes());
  auto& photo = Add(Component.PhotoStream, "p1");
  photo.Description = Tricky + "~";
  // One answer serves both URL lookups and the label search, because the sizes are kept after the
  // first request. The label search ignores case.
  Get("photos.getSizes", "photo_id=p1", Ok(Sizes));
  EXPECT_EQ(photo.URLLargest(), "large");
  EXPECT_EQ(photo.URLSmallest(), "small");
  const auto& size = *photo.FindSizeByLabel("SQUARE");
  EXPECT_EQ(std::tie(size.Width, size.Height, size.URL), std::tuple(75, 50, "page"));
  // GetInfo and GetTags each request getInfo, hence the repeated entry.
  for (const char* method : {"getInfo", "getInfo", "geo.getLocation"}) {
    Get(std::string("photos.") + method, "photo_id=p1", Ok(Info));
  }
  Get("photos.comments.getList", "photo_id=p1", Ok(Comments));
  EXPECT_TRUE(photo.GetInfo() && photo.GetTags() && photo.GetGeoLocation() && photo.GetComments());
  const auto& comment = photo.Comments[0];
  EXPECT_EQ(std::tie(comment.ID, comment.Author, comment.AuthorName, comment.DateCreate, comment.Value),
            std::tuple("c1", "o", "Bo", "12", "Nice"));

  // The title was replaced by the one from getInfo, while the description set above survives
  // because that answer has none. The tilde is sent as %7E here.
  Post("photos.setMeta", "photo_id=p1&title=New&description=" + TrickyEncoded + "%7E");
  Post("photos.setTags", "photo_id=p1&tags=sea%20blue");
  Post("photos.geo.setLocation", "photo_id=p1&lat=51.5&lon=-0.25");
  EXPECT_TRUE(photo.SetMeta() && photo.SetTags() && photo.SetGeoLocation());
  // A latitude that is not a number raises an exception instead of making the call return false.
  Get("photos.geo.getLocation", "photo_id=p1", Ok(ReplaceAll(Info, "51.5", "north")));
  EXPECT_THROW(photo.GetGeoLocation(), EConvertError);

  // Item 0 is the photo without an id from the start of the test. It takes over the id, tags and
  // sizes, but its latitude reads 0 and its title and description are still blank.
  Component.PhotoStream.SetItem(0, photo);
  auto& copy = Component.PhotoStream[0];
  EXPECT_EQ(std::tie(copy.Tags[0].ID, copy.Sizes[0].Width, copy.Latitude), std::tuple("t1", 75, 0));
  // Blank texts are sent as a single space. For a set, as ManagesSets shows, only the description
  // is handled this way and a blank title is left out.
  Post("photos.setMeta", "photo_id=p1&title=%20&description=%20", Refusal);
  EXPECT_FALSE(copy.SetMeta());
  ExpectValidSignatures(true);
}

TEST_F(FlickrTest, ManagesSets) {
  Get("photosets.getlist", "user_id=u", Ok(Sets));
  EXPECT_TRUE(Component.GetSets("u"));
  // Titles are compared with case, unlike size labels, so "trip" does not find "Trip".
  EXPECT_EQ(Component.FindSetByTitle("trip"), nullptr);
  auto& set = *Component.FindSetByDescription("Rome");
  // Only the outer member is renamed: the inner "photo" lacks the final s and stays as the array's
  // name.
  Get("photosets.getPhotos", "photoset_id=s1", Ok(ReplaceAll(Stream, "photos", "photoset")));
  Get("photosets.comments.getList", "photoset_id=s1", Ok(Comments));
  Post("photosets.setPrimaryPhoto", "photoset_id=s1&photo_id=p1");
  Post("photosets.editMeta", "photoset_id=s1&description=%20");
  set.Title = set.Description = "";
  EXPECT_TRUE(set.GetPhotos() && set.GetComments() && set.SetPrimaryPhoto() && set.SetMeta());
  EXPECT_EQ(std::tie(set.Photos[0].Title, set.Comments[0].Value), std::tuple("Sea", "Nice"));

  auto& photo = Add(Component.PhotoStream, "p1");
  EXPECT_EQ(Component.FindPhotoByID("p1"), &photo);
  for (const auto& answer : {Ok(), Refusal}) {
    Post("photosets.addPhoto", "photoset_id=s1&photo_id=p1", answer);
    EXPECT_EQ(set.AddPhoto(&photo), answer == Refusal ? nullptr : &photo);
  }
  // The refusal comes first because the photo has to remain in the list for the second attempt.
  // The id passed in belongs to the very item being removed.
  for (const auto& answer : {Refusal, Ok()}) {
    Post("photosets.removePhoto", "photoset_id=s1&photo_id=p1", answer);
    EXPECT_EQ(set.RemovePhoto(set.Photos[0].ID), answer != Refusal);
  }
  EXPECT_EQ(set.Photos.Count(), 0);
  for (const auto& answer : {Refusal, Ok()}) {
    Post("photosets.delete", "photoset_id=s1", answer);
    EXPECT_EQ(Component.RemoveSet("s1"), answer != Refusal);
  }
  // The set has left the list, so this fails without a request.
  EXPECT_FALSE(Component.RemoveSet("s1"));
}

TEST_F(FlickrTest, ManagesGalleries) {
  Get("galleries.getlist", "user_id=u", Ok(Galleries));
  EXPECT_TRUE(Component.GetGalleries("u"));
  auto& gallery = *Component.FindGalleryByTitle("Best");
  EXPECT_EQ(std::tie(gallery.URL, gallery.Owner, gallery.DateCreate, gallery.Description),
            std::tuple("u", "o", "12", ""));
  Get("galleries.getPhotos", "gallery_id=g1", Ok(Stream));
  EXPECT_TRUE(gallery.GetPhotos());
  Post("galleries.addPhoto", "gallery_id=g1&photo_id=p2", Ok(R"("photo":{"id":"p2","owner":"bo"})"));
  EXPECT_EQ(gallery.AddPhoto("p2", true)->Owner, "bo");
  Post("galleries.addPhoto", "gallery_id=g1&photo_id=p1", Refusal);
  EXPECT_EQ(gallery.AddPhoto(&gallery.Photos[0]), nullptr);
  // The photo is known only through the gallery's list, so RemovePhoto has to look there as well.
  // After the accepted deletion it is no longer found, and the third call sends nothing.
  for (const auto& answer : {Refusal, Ok()}) {
    Post("photos.delete", "photo_id=p1", answer);
    EXPECT_EQ(Component.RemovePhoto("p1"), answer != Refusal);
  }
  EXPECT_FALSE(Component.RemovePhoto("p1"));

  Post("galleries.create", "title=" + TrickyEncoded, Ok(R"("gallery":{"id":"g2","url":"u2"})"));
  // The id and URL come from the answer, which has no title, so the title must be taken from the
  // argument.
  const auto& created = *Component.CreateGallery(Tricky);
  EXPECT_EQ(std::tie(created.ID, created.URL, created.Title), std::tuple("g2", "u2", Tricky));
  Post("galleries.create", "title=t&description=d", Refusal);
  EXPECT_EQ(Component.CreateGallery("t", "d"), nullptr);
}

TEST_F(FlickrTest, UploadsPlainSignedFieldsBetweenItsEvents) {
  const auto file = Folder.Write("sea.jpg", "IMAGE");
  Component.OnAfterAddPhoto = [&](auto*, auto&, auto* photo) { Events.push_back(photo ? photo->Title : "none"); };
  // Multipart values are sent as plain text, so the tilde and the special characters appear
  // unencoded.
  Upload(Field("title", "Sea view~") + Field("description", Tricky) + FilePart("sea.jpg"), Uploaded("7"));
  EXPECT_EQ(Component.UploadPhotoToStream(file, "Sea view~", Tricky)->ID, "7");
  for (const auto& answer : {Uploaded("8"), UploadRefusal}) {
    // Without a title or description no such field is sent, not even an empty one. The photo's
    // title then comes from the file name without its extension, which gives the "sea" event.
    Upload(FilePart("sea.jpg"), answer);
    Component.UploadPhotoToStream(file);
    Upload(Field("photo_id", "7@a") + FilePart("sea.jpg"), answer, "replace");
    EXPECT_EQ(Component.ReplacePhoto(file, "7@a"), answer != UploadRefusal);
  }
  EXPECT_EQ(Component.UploadPhotoToStream(Folder.Path("missing")), nullptr);
  // The handler can veto an upload: the call returns null and no request goes out.
  Component.OnBeforeAddPhoto = [](auto*, auto&, bool& allow) { allow = false; };
  EXPECT_EQ(Component.UploadPhotoToStream(file), nullptr);
  EXPECT_THAT(Events, ElementsAre("Sea view~", "sea", "none", "none"));
  // Only the uploads answered with 7 and 8 enter the stream; replacements and failed uploads add
  // nothing.
  EXPECT_EQ(Component.PhotoStream.Count(), 2);
  ExpectValidSignatures(true);
}

TEST_F(FlickrTest, UploadsFilesIntoANewOrAnExistingSet) {
  for (const char* name : {"a.jpg", "b.jpg", "c.txt"}) Folder.Write(name, "IMAGE");
  // With no matching file the call ends before any upload or set listing.
  EXPECT_EQ(Component.AddFolderToSet(Folder.Path("*.png"), "New"), nullptr);
  // The order matters: creating a set needs a primary photo, so the first file is uploaded before
  // the sets are listed. "New" is not among them, so it is created with photo 1 as primary, and
  // only the second file needs addPhoto.
  Upload(FilePart("a.jpg"), Uploaded("1"));
  Get("photosets.getlist", "", Ok(Sets));
  Post("photosets.create", "title=New&description=d&primary_photo_id=1", Ok(R"("photoset":{"id":"s2"})"));
  Upload(FilePart("b.jpg"), Uploaded("2"));
  Post("photosets.addPhoto", "photoset_id=s2&photo_id=2");
  auto* set = Component.AddFolderToSet(Folder.Path("*.jpg"), "New", "d");
  EXPECT_EQ(std::tie(set->Title, set->Primary, set->Photos[0].ID), std::tuple("New", "1", "2"));

  Upload(FilePart("a.jpg"), Uploaded("3"));
  Get("photosets.getlist", "", Ok(Sets));
  Post("photosets.addPhoto", "photoset_id=s1&photo_id=3");
  // The title is passed from an entry of the list that this call reloads, and it must still lead
  // to s1.
  set = Component.AddPhotoToSet(Folder.Path("a.jpg"), Component.Sets[0].Title);
  // A refused upload must not be followed by addPhoto.
  Upload(FilePart("c.txt"), UploadRefusal);
  set->AddFolder(Folder.Path("c*"));
  EXPECT_EQ(set->Photos.Count(), 0);

  // A refused listing does not say that the set is missing.
  Upload(FilePart("a.jpg"), Uploaded("4"));
  // The call has to stop here. Treating the refusal as an empty list would create a second "Trip",
  // and b.jpg must not be uploaded either.
  Get("photosets.getlist", "", Refusal);
  EXPECT_EQ(Component.AddFolderToSet(Folder.Path("*.jpg"), "Trip"), nullptr);
}

TEST_F(FlickrTest, DownloadsEachPhotoIntoItsOwnFileInsideTheFolder) {
  auto& set = Component.Sets.Add();
  for (const char* title : {"Sea", "Sea", "sea", "../x", "", "gone"}) {
    // The count is taken before the photo is added, so the ids run from 0 to 5 and match the
    // positions.
    const auto id = std::to_string(set.Photos.Count());
    Add(set.Photos, id).Title = title;
    Get("photos.getSizes", "photo_id=" + id,
        Ok(ReplaceAll(Sizes, "large", Service.Local("https://img.example/" + id))));
    // The last photo answers 404 and must produce neither a file nor an event.
    Service.Expect("GET https://img.example/" + id).Headers({}).Reply(id == "5" ? 404 : 200, id);
  }
  Component.OnAfterDownloadPhoto = [&](auto*, auto&, auto& file) { Events.push_back(ExtractFileName(file)); };
  set.DownloadToFolder(Folder.Path("new"));
  // Equal titles get a number, and "sea" counts as equal to "Sea", so the names also stay apart
  // where the file system ignores case. The slash in "../x" becomes an underscore, which keeps the
  // file in the folder, and an empty title falls back to the id, 4.
  EXPECT_THAT(Events, ElementsAre("Sea.jpg", "Sea(1).jpg", "sea(2).jpg", ".._x.jpg", "4.jpg"));
  EXPECT_THAT(Folder.Names("new"), testing::UnorderedElementsAreArray(Events));

  auto& photo = set.Photos[3];
  // Download is given only a size label, so the handler turns the proposed name into a path in the
  // test folder.
  Component.OnBeforeDownloadPhoto = [&](auto*, auto&, std::string& file, bool&) { file = Folder.Path(file); };
  Service.Expect("GET https://img.example/3").Reply("IMAGE");
  EXPECT_TRUE(photo.Download("large"));
  EXPECT_FALSE(photo.Download("huge"));
  // A failed download over an existing file must leave its content alone, as the read below
  // confirms.
  Service.Expect("GET https://img.example/3").Reply(500, "error");
  EXPECT_FALSE(Component.DownloadPhoto(Folder.Path(".._x.jpg"), photo.URLLargest()));
  EXPECT_EQ(Folder.Read(".._x.jpg"), "IMAGE");
}

TEST_F(FlickrTest, SurvivesHostileAnswers) {
  // Each call adds a new photo, because one that already has its sizes would answer URLLargest
  // without a request.
  const auto photo = [&]() -> TFlickrPhoto& { return Add(Component.PhotoStream, "p1"); };
  const auto file = Folder.Write("a.jpg", "IMAGE");
  SweepHostileAnswers(Ok(User), [&] { Component.GetAccountInfo(); });
  SweepHostileAnswers(Ok(Sets), [&] { Component.GetSets(); });
  SweepHostileAnswers(Ok(Galleries), [&] { Component.GetGalleries(); });
  SweepHostileAnswers(Ok(Sizes), [&] { photo().URLLargest(); });
  SweepHostileAnswers(Ok(Comments), [&] { photo().GetComments() && Add(Component.Sets, "s1").GetComments(); });
  SweepHostileAnswers(Ok(Info), [&] { photo().GetInfo() && photo().GetTags() && photo().GetGeoLocation(); });
  SweepHostileAnswers(Ok(Stream), [&] {
    int pages = 0, total = 0;
    Component.GetPhotoStreamEx("", 1, 1, pages, total);
    Component.GetPhotoStream();
  });
  // One answer carries all three members so that the calls chained with && can get past creation
  // and read their own part of the same body.
  SweepHostileAnswers(Ok(R"("gallery":{"id":"g"},"photoset":{"id":"s"},"photo":{"id":"p"})"), [&] {
    if (auto* gallery = Component.CreateGallery("t")) gallery->GetPhotos() && gallery->AddPhoto("p");
    if (auto* set = Component.CreateSet("t", "", "p")) set->GetPhotos();
  });
  SweepHostileAnswers(Uploaded("1"), [&] { Component.AddPhotoToSet(file, "t"); });
  SweepHostileAnswers(AccessToken, [&] {
    Component.DoAuth();
    Callback({"oauth_verifier=c0de"}, "clientid");
  });
}

}  // namespace
}  // namespace kalvern::test
