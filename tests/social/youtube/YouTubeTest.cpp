#include "kalvern/social/youtube/VOVizodYouTube.h"
#include "tests/support/FailedCalls.h"
#include "tests/support/WriteBack.h"

namespace kalvern::test {
namespace {

using namespace youtube;

const std::string Api = "https://www.googleapis.com/youtube/v3/";
const std::string Search = "GET " + Api + "search?part=snippet&forMine=true&type=video";
const std::string Key = "&alt=json&key=KEY";
const std::string Refusal = R"({"error":{"code":401,"message":"Invalid Credentials"}})";
const std::string Page = R"({"nextPageToken":"none","items":[{"id":{"videoId":"abc"},"snippet":{"title":"An error",
  "description":null,"channelId":"ch","channelTitle":"Mine","publishedAt":"2014-05-01T08:00:00.000Z",
  "thumbnails":{"default":{"url":"thumb"}}}}]})";
const std::string Details = R"({"items":[{"id":"v&1","snippet":{"title":"Old","channelId":"ch","categoryId":"22"}}]})";

class YouTubeTest : public ServiceTest<TKoxQelYouTube> {
 protected:
  TYouTubeVideo* NewVideo() {
    auto& video = Component.Videos.Add();
    video.ID = "v&1";
    return &video;
  }
};

TEST_F(YouTubeTest, SignsInAndJudgesTokensByTheParsedAnswer) {
  Service.Otherwise({401});
  EXPECT_FALSE(Component.Connect());
  const std::string scope = "+https%3A%2F%2Fwww.googleapis.com%2Fauth%2Fyoutube";
  EXPECT_THAT(Web.Destination(), HasSubstr("gmail.send" + scope + ".upload" + scope + scope + "partner&state="));
  Service.Expect("POST https://accounts.google.com/o/oauth2/token").Reply(R"({"access_token":"acc3ss"})");
  Callback({"code=c0de"});
  Service.Expect(Search + Key).Headers({BearerHeader, JSONHeader}).Reply(Page);
  EXPECT_TRUE(Component.Connect());
  EXPECT_THAT(Events, ElementsAre("token", "connected", "login failed", "connected"));
}

TEST_F(YouTubeTest, PagesToOneEnd) {
  Service.Expect(Search + "&maxResults=10" + Key).Headers({BearerHeader, JSONHeader}).Reply(Page);
  EXPECT_EQ(Component.GetNextVideos(10), 1);
  const auto& video = Component.Videos[0];
  EXPECT_EQ(std::tie(video.ID, video.Title, video.Description, video.ChannelID, video.ChannelTitle, video.ImageURL),
            std::tuple("abc", "An error", "", "ch", "Mine", "thumb"));
  EXPECT_EQ(std::tuple(Service.Public(video.Link), video.PublishDate),
            std::tuple("http://youtu.be/abc", TDateTime(2014, 5, 1, 8)));

  Service.Expect(Search + "&maxResults=5&pageToken=none" + Key).Reply(401, Refusal);
  Service.Expect(Search + "&maxResults=5&pageToken=none" + Key).Reply(Details);
  for (const int count : {1, 2, 2}) EXPECT_EQ(Component.GetNextVideos(5), count);

  for (const auto& last : {Details, Page, Refusal}) {
    Service.Expect(Search + "&maxResults=50" + Key).Reply(Page);
    Service.Expect(Search + "&maxResults=50&pageToken=none" + Key).Reply(last);
    EXPECT_EQ(Component.GetAllVideos(), last == Refusal ? 1 : 2);
  }
  // A fresh start that fails must not go on in the middle of the old list.
  Service.Expect(Search + "&maxResults=50" + Key).Reply(401, Refusal);
  EXPECT_EQ(Component.GetAllVideos(), 0);
  Service.Expect(Search + "&maxResults=5" + Key);
  Component.GetNextVideos(5);
}

TEST_F(YouTubeTest, KeepsTheRatingUnlessYouTubeAgrees) {
  auto* video = NewVideo();
  Service.Expect("GET " + Api + "videos/getRating?id=v%261" + Key)
      .Reply(R"({"items":[{"videoId":"v&1","rating":"like"},{"rating":"odd"},{"videoId":"x","rating":"none"}]})");
  EXPECT_EQ(Component.GetRating(video), yrLike);
  Service.Expect("POST " + Api + "videos/rate?id=v%261&rating=dislike&key=KEY").Reply(404);
  Component.SetRating(video, yrDislike);
  EXPECT_EQ(video->Rating, yrLike);
  Service.Expect("POST <*>&rating=none&key=KEY").Headers({BearerHeader, JSONHeader}).Body("").Reply(204);
  for (const auto rating : {yrNone, yrUnspecified}) {
    Component.SetRating(video, rating);
    EXPECT_EQ(video->Rating, rating);
  }
  EXPECT_EQ(Component.GetRating(nullptr), yrUnspecified);
}

TEST_F(YouTubeTest, UpdatesWithTheCallersTextsAndTheCategoryItRead) {
  auto* video = NewVideo();
  video->Title = Tricky;
  const auto address = Api + "videos?id=v%261&part=snippet" + Key;
  Service.Expect("GET " + address).Reply(404, Refusal);
  Component.UpdateVideo(video);
  Service.Expect("GET " + address).Reply(ReplaceAll(Details, "22", "x"));
  EXPECT_THROW(Component.UpdateVideo(video), EConvertError);

  Service.Expect("GET " + address).Reply(Details);
  Service.Expect("PUT " + address).Headers({BearerHeader, JSONHeader});
  Component.UpdateVideo(video);
  EXPECT_EQ(video->ChannelID, "ch");
  EXPECT_EQ(Service.Requests().back().Body,
            CompactJSON(R"({"id":"v&1","snippet":{"title":")" + TrickyInJSON +
                        R"(","channelId":"ch","categoryId":"22","description":""},"kind":"youtube#video"})"));
}

/// A video as the service sends it, with what the model does not hold: tags, languages, the localized texts.
const std::string FullVideo = R"({"kind":"youtube#video","etag":"\"Xy1\"","id":"v&1","snippet":{
  "publishedAt":"2014-05-01T08:00:00.000Z","channelId":"ch","title":"Old","description":"Film",
  "thumbnails":{"default":{"url":"https://i.ytimg.com/vi/v/default.jpg","width":120,"height":90}},
  "channelTitle":"Mine","tags":["sea","boat"],"categoryId":"22","liveBroadcastContent":"none",
  "defaultLanguage":"en","localized":{"title":"Old","description":"Film"},"defaultAudioLanguage":"en"}})";

TEST_F(YouTubeTest, WritesBackAllThatItReadWithOnlyTheChangedFieldChanged) {
  const std::string localized = R"("localized":{"title":"Old","description":"Film"},)";
  const TWriteBackRow<TYouTubeVideo> rows[] = {
      {"nothing", [](auto&) {}, R"("etag")", R"("etag")"},
      // The localized texts are a copy of the two, which goes when either changes.
      {"Title", [](auto& v) { v.Title = "New"; }, R"("ch","title":"Old"<*>)" + localized, R"("ch","title":"New"<*>)"},
      {"Description", [](auto& v) { v.Description = "Movie"; }, R"("description":"Film",<*>)" + localized,
       R"("description":"Movie",<*>)"},
      {"CategoryID", [](auto& v) { v.CategoryID = 10; }, R"("22")", R"("10")"},
      {"Description cleared", [](auto& v) { v.Description.clear(); }, R"("description":"Film",<*>)" + localized,
       R"("description":"",<*>)"},
  };
  const auto address = Api + "videos?id=v%261&part=snippet" + Key;
  for (const auto& row : rows) {
    auto* video = NewVideo();
    Service.Expect("GET " + address).Reply(R"({"items":[)" + FullVideo + "]}");
    Component.GetDetails(video);
    row.Change(*video);
    Service.Expect("PUT " + address).Reply(FullVideo);
    Component.UpdateVideo(video);
    EXPECT_EQ(Service.Requests().back().Body, CompactJSON(Changed(FullVideo, row))) << row.Field;
  }
}

const std::string Upload = "POST https://www.googleapis.com/upload/youtube/v3/videos?part=snippet&uploadType=multipart";

TEST_F(YouTubeTest, UploadsBetweenItsEvents) {
  const auto file = Folder.Write("film.mp4", "FILM");
  Component.OnAfterAddVideo = [&](auto*, auto&, auto* video) { Events.push_back(video ? video->ID : "none"); };
  Service.Expect(Upload + Key)
      .Headers({BearerHeader, "Content-Type: multipart/related; boundary=AaB03x"})
      .Body(
          "\r\n\r\nMedia multipart posting\r\n--AaB03x\r\nContent-Type: application/json\r\n\r\n"
          R"({"kind": "youtube#video","snippet": {  "title": ")" +
          TrickyInJSON + R"(",  "description": "d"  } })" +
          "\r\n--AaB03x\r\nContent-Type: video/mp4\r\n\r\nFILM\r\n--AaB03x--\r\n")
      .Reply(R"({"id":"new"})");
  const auto* video = Component.UploadVideo(file, Tricky, "d");
  EXPECT_EQ(video, &Component.Videos[0]);
  Service.Expect("POST <*>").Body(R"(<*>"snippet": {  "description": "d"  } }<*>)").Reply(401, Refusal);
  EXPECT_EQ(Component.UploadVideo(file, "", "d"), nullptr);
  EXPECT_EQ(Component.UploadVideo(Folder.Path("missing")), nullptr);
  Component.OnBeforeAddVideo = [](auto*, auto&, bool& allow) { allow = false; };
  EXPECT_EQ(Component.UploadVideo(file), nullptr);
  EXPECT_THAT(Events, ElementsAre("new", "none", "none"));
  EXPECT_EQ(Component.Videos.Count(), 1);
}

// The media part names one type: the video type of the file's extension, else the type of any bytes.
TEST_F(YouTubeTest, UploadsTheMediaAsOneType) {
  for (const auto& [name, type] :
       {std::pair("clip.MOV", "video/quicktime"), std::pair("clip.avi", "video/x-msvideo"),
        std::pair("clip.txt", "application/octet-stream"), std::pair("clip", "application/octet-stream")}) {
    Service.Expect(Upload + Key).Body("<*>\r\n--AaB03x\r\nContent-Type: " + std::string(type) + "\r\n\r\nFILM\r\n<*>");
    Component.UploadVideo(Folder.Write(name, "FILM"));
  }
}

TEST_F(YouTubeTest, FreesOnlyAVideoThatWasDeleted) {
  auto* video = NewVideo();
  for (const int status : {403, 204}) {
    Service.Expect("DELETE " + Api + "videos?id=v%261" + Key).Headers({BearerHeader, JSONHeader}).Reply(status);
    Component.DeleteVideo(video);
    EXPECT_EQ(Component.Videos.Count(), status == 403 ? 1 : 0);
  }
  Service.Expect("DELETE " + Api + "videos?id=" + TrickyInQuery + Key);
  Component.DeleteVideo(Tricky);
}

TEST_F(YouTubeTest, TellsWhyEachCallFailed) {
  std::vector<TFailedAnswer> failures = {YouTubeQuotaExceeded};
  failures.insert(failures.end(), std::begin(GoogleFailures), std::end(GoogleFailures));
  TYouTubeVideo video;
  video.ID = "v&1";
  video.CategoryID = 22;
  const auto file = Folder.Write("film.mp4", "FILM");
  const auto snippet = Api + "videos?id=v%261&part=snippet" + Key;
  const TCallRow calls[] = {
      {"GetFirstVideos", Search + "&maxResults=5" + Key, {200, Page}, [&] { Component.GetFirstVideos(5); }},
      // A failed next page keeps the token, and YouTube's page gives it again.
      {"GetNextVideos",
       Search + "&maxResults=5&pageToken=none" + Key,
       {200, Page},
       [&] { Component.GetNextVideos(5); }},
      {"GetDetails", "GET " + snippet, {200, Details}, [&] { Component.GetDetails(&video); }},
      {"GetRating",
       "GET " + Api + "videos/getRating?id=v%261" + Key,
       {200, R"({"items":[]})"},
       [&] { Component.GetRating(&video); }},
      {"UpdateVideo", "PUT " + snippet, {200, Details}, [&] { Component.UpdateVideo(&video); }},
      {"UploadVideo", Upload + Key, {200, R"({"id":"new"})"}, [&] { Component.UploadVideo(file); }},
  };
  ExpectEachFailureTold(Component, calls, AndProxyPage(failures));
  ExpectUnreadFileTold(Component, Folder.Path("missing"), [&] { Component.UploadVideo(Folder.Path("missing")); });
  // YouTube answers these with a 204 alone.
  const TCallRow unread[] = {
      {"SetRating",
       "POST " + Api + "videos/rate?id=v%261&rating=like&key=KEY",
       {204},
       [&] { Component.SetRating(&video, yrLike); }},
      {"DeleteVideo", "DELETE " + Api + "videos?id=v%261" + Key, {204}, [&] { Component.DeleteVideo("v&1"); }},
  };
  ExpectEachFailureTold(Component, unread, failures);
}

TEST_F(YouTubeTest, SurvivesHostileAnswers) {
  SweepHostileAnswers(Page, [&] {
    Component.TestTokens();
    Component.GetAllVideos();
  });
  const auto file = Folder.Write("film.mp4", "FILM");
  SweepHostileAnswers(R"({"id":"n","items":[{"videoId":"v&1","rating":"like","snippet":{"categoryId":"1"}}]})", [&] {
    Component.GetRating(NewVideo());
    Component.UploadVideo(file);
    Component.UpdateVideo(NewVideo());
  });
}

}  // namespace
}  // namespace kalvern::test
