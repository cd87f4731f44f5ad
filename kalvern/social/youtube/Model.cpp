#include "kalvern/social/youtube/Model.h"

#include "kalvern/core/wire/Hosts.h"
#include "kalvern/core/wire/MemberReader.h"
#include "kalvern/core/wire/WireText.h"
#include "kalvern/platform/system/Http.h"

namespace kalvern::youtube {

void TYouTubeVideo::FromJSON(const TJSONObject& jo) {
  FSource.Keep(jo);
  const auto reader = MemberReader(jo).Keeping();
  if (const auto& id = jo["id"]) {
    id.IsObject() ? reader.Read({"id", "videoId"}, ID) : reader.Read("id", ID);
    Link = TAddress("http://{}/{}", Trusted(TURLParts(Hosts.Google.YouTubeLinks).Authority), ID).Text();
  }
  reader.In("snippet")
      .Read("title", Title)
      .Read("description", Description)
      .Read({"thumbnails", "default", "url"}, ImageURL)
      .Read("channelId", ChannelID)
      .Read("channelTitle", ChannelTitle)
      .Read("publishedAt", PublishDate)
      .Strict()
      .Read("categoryId", CategoryID);
}

}  // namespace kalvern::youtube
