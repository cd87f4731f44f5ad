#pragma once

#include "kalvern/core/google/VOVizodGoogleIW.h"
#include "kalvern/core/photos/MediaEvents.h"
#include "kalvern/social/youtube/Model.h"

namespace kalvern::youtube {

using TOnBeforeAddVideoEvent = TBeforeAddEvent;
using TOnAfterAddVideoEvent = TAfterAddEvent<TYouTubeVideo>;

/// The user's own YouTube videos (Data API v3). An operation on a video that is nullptr sends nothing. Each call that
/// YouTube answers sets LastError: 0, or heInvalidAnswer when YouTube refused or the answer is not YouTube's, with its
/// reason and message in LastErrorDetail, as in "HTTP 403 quotaExceeded: The request cannot be completed...".
class TIWQelCustomYouTube : public TMediaService<TCloudGoogleIW> {
 public:
  explicit TIWQelCustomYouTube(TComponent* AOwner = nullptr);

  TYouTubeVideos Videos{this};
  TOnBeforeAddVideoEvent OnBeforeAddVideo;
  TOnAfterAddVideoEvent OnAfterAddVideo;

  bool TestTokens() override;

  /// Each gives Videos.Count(). The first starts Videos afresh with one page. The second appends the next page, and
  /// sends nothing after the last. The third starts afresh and reads to the last page, or to one that is refused.
  int GetFirstVideos(int MaxResults);
  int GetNextVideos(int MaxResults);
  int GetAllVideos();

  /// Reads the video anew; a refusal leaves it as it is.
  void GetDetails(TYouTubeVideo* AVideo);
  /// Reads and gives the video's Rating, which a refusal leaves as it is; yrUnspecified for nullptr.
  TYouTubeRating GetRating(TYouTubeVideo* AVideo);
  /// Sets Rating when YouTube accepts it. yrUnspecified is set without a request.
  void SetRating(TYouTubeVideo* AVideo, TYouTubeRating ARating);
  /// Sends title, description and category. A missing category is read first; without one nothing is sent.
  void UpdateVideo(TYouTubeVideo* AVideo);
  /// The new video, which Videos owns; nullptr when the upload was cancelled or failed.
  TYouTubeVideo* UploadVideo(const std::string& AFileName, const std::string& ATitle = {},
                             const std::string& ADescription = {});
  /// Leaves Videos as it is.
  void DeleteVideo(const std::string& AVideoID) { Delete(AVideoID); }
  /// Also frees the video from its list, unless YouTube refuses.
  void DeleteVideo(TYouTubeVideo* AVideo);

 protected:
  int GetVersionNr() const override { return MakeVersion(1, 0, 0, 0); }
  virtual bool DoBeforeAddVideo(const std::string& AFileName) { return HandlerAllows(OnBeforeAddVideo, AFileName); }
  virtual void DoAfterAddVideo(const std::string& AFileName, TYouTubeVideo* AVideo) {
    RaiseMediaEvent(OnAfterAddVideo, AFileName, AVideo);
  }

 private:
  TAddress WithKey(TAddress Address) const;
  TJSONValue Read(const TAddress& Address) { return ReportedResult(SendGet(WithKey(Address), JSONHeaders())); }
  bool Delete(const std::string& VideoID);

  /// Empty before the first page, and none after the last.
  std::optional<std::string> FNextPageToken = "";
};

}  // namespace kalvern::youtube
