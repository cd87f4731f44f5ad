#include "kalvern/social/youtube/VOVizodCustomYouTube.h"

#include <unordered_set>

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::youtube {
namespace {

constexpr TEndpoint APIBase{Hosts.Google.Api, "/youtube/v3/"};
constexpr TEndpoint UploadBase{Hosts.Google.Api, "/upload/youtube/v3/"};
constexpr int LargestPage = 50;
constexpr TEnumText<TYouTubeRating> Ratings[] = {
    {yrDislike, "dislike"}, {yrLike, "like"}, {yrNone, "none"}, {yrUnspecified, "unspecified"}};

TAddress OwnVideos() { return APIBase("search?part=snippet&forMine=true&type=video"); }
TAddress SnippetOf(const TYouTubeVideo& video) { return APIBase("videos?id={}&part=snippet", video.ID); }

}  // namespace

TIWQelCustomYouTube::TIWQelCustomYouTube(TComponent* AOwner) : TMediaService(AOwner) {
  Scopes.AddStrings({GoogleScope("youtube.upload"), GoogleScope("youtube"), GoogleScope("youtubepartner")});
  SetService("Google YouTube", Hosts.Google.YouTubeDeveloperPage);
}

TAddress TIWQelCustomYouTube::WithKey(TAddress Address) const { return Address.Add("&alt=json&key={}", App.Key()); }

bool TIWQelCustomYouTube::TestTokens() { return Read(OwnVideos()).IsObject(); }

int TIWQelCustomYouTube::GetFirstVideos(int MaxResults) {
  Videos.Clear();
  FNextPageToken = "";
  return GetNextVideos(MaxResults);
}

int TIWQelCustomYouTube::GetNextVideos(int MaxResults) {
  if (!FNextPageToken) return Videos.Count();
  const auto page = Read(
      OwnVideos().Add("&maxResults={}", MaxResults).AddIf(!FNextPageToken->empty(), "&pageToken={}", *FNextPageToken));
  if (!page) return Videos.Count();
  const auto& token = page["nextPageToken"].Text();
  FNextPageToken = token.empty() ? std::nullopt : std::optional(token);
  AppendList(Videos, page["items"]);
  return Videos.Count();
}

int TIWQelCustomYouTube::GetAllVideos() {
  GetFirstVideos(LargestPage);
  // A refused page leaves its token in place, so asking for no page twice ends both that case and a circle of pages.
  for (std::unordered_set<std::string> asked{""}; FNextPageToken && asked.insert(*FNextPageToken).second;) {
    GetNextVideos(LargestPage);
  }
  return Videos.Count();
}

void TIWQelCustomYouTube::GetDetails(TYouTubeVideo* AVideo) {
  if (!AVideo) return;
  const auto answer = Read(SnippetOf(*AVideo));
  for (const auto& item : answer["items"].Elements()) AVideo->FromJSON(item);
}

TYouTubeRating TIWQelCustomYouTube::GetRating(TYouTubeVideo* AVideo) {
  if (!AVideo) return yrUnspecified;
  const auto answer = Read(APIBase("videos/getRating?id={}", AVideo->ID));
  for (std::string id, rating; const auto& item : answer["items"].Elements()) {
    MemberReader(item).Keeping().Read("videoId", id).Read("rating", rating);
    if (id == AVideo->ID) AVideo->Rating = EnumOf(Ratings, rating).value_or(AVideo->Rating);
  }
  return AVideo->Rating;
}

void TIWQelCustomYouTube::SetRating(TYouTubeVideo* AVideo, TYouTubeRating ARating) {
  if (!AVideo) return;
  const auto address = APIBase("videos/rate?id={}&rating={}&key={}", AVideo->ID, TextOf(Ratings, ARating), App.Key());
  if (ARating != yrUnspecified) {
    const auto answer = SendPost(address, JSONHeaders());
    if (!Reported(answer, answer.Accepted())) return;
  }
  AVideo->Rating = ARating;
}

void TIWQelCustomYouTube::UpdateVideo(TYouTubeVideo* AVideo) {
  if (!AVideo) return;
  if (AVideo->CategoryID == 0) {
    auto details = *AVideo;  // a copy, so that the caller's texts survive a read that throws
    GetDetails(&details);
    AssignExcept(*AVideo, details, AVideo->Title, AVideo->Description);
  }
  if (AVideo->CategoryID == 0) return;
  // The update replaces the whole snippet: what the model lacks of it, tags included, goes back as read.
  const TJSONText snippet(R"({"kind": "youtube#video","id": "{}",)"
                          R"("snippet": {"title": "{}", "description": "{}", "categoryId": "{}"  } })"
                          "\r\n",
                          AVideo->ID, AVideo->Title, AVideo->Description, AVideo->CategoryID);
  ReportedResult(
      SendPut(WithKey(SnippetOf(*AVideo)), JSONHeaders(),
              AVideo->FSource.Merge(snippet, {"id", "snippet/title", "snippet/description", "snippet/categoryId",
                                              "snippet/localized<snippet/title|snippet/description"})));
}

TYouTubeVideo* TIWQelCustomYouTube::UploadVideo(const std::string& AFileName, const std::string& ATitle,
                                                const std::string& ADescription) {
  if (!DoBeforeAddVideo(AFileName)) return nullptr;
  TJSONText metadata(R"({"kind": "youtube#video","snippet": {)");
  metadata.AddIf(!ATitle.empty(), R"(  "title": "{}")", ATitle)
      .AddIf(!ATitle.empty() && !ADescription.empty(), ",")
      .AddIf(!ADescription.empty(), R"(  "description": "{}")", ADescription)
      .Add("  } }");
  // The upload host takes only a request that names its upload type, and a media part of one type.
  auto type = GetMimeType(AFileName);
  if (!type.starts_with("video/")) type = "application/octet-stream";
  const auto answer = SendFile(WithKey(UploadBase("videos?part=snippet&uploadType=multipart")), {Bearer()}, AFileName,
                               hcPostMultiPartRelated, TMultipart::Related("application/json", metadata.Text(), type));
  const auto created = answer.CleanedUp().Result();
  Reported(answer, created.IsObject());
  auto* video = created ? &Videos.Add() : nullptr;
  if (video) video->FromJSON(created);
  DoAfterAddVideo(AFileName, video);
  return video;
}

bool TIWQelCustomYouTube::Delete(const std::string& VideoID) {
  const auto answer = SendDelete(WithKey(APIBase("videos?id={}", VideoID)), JSONHeaders());
  return Reported(answer, answer.Accepted());
}

void TIWQelCustomYouTube::DeleteVideo(TYouTubeVideo* AVideo) {
  if (!AVideo || !Delete(AVideo->ID)) return;
  if (auto* list = AVideo->FindOwner<TYouTubeVideos>()) list->Remove(AVideo);
}

}  // namespace kalvern::youtube
