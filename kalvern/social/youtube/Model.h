#pragma once

#include "kalvern/core/wire/KeptSource.h"
#include "kalvern/platform/classes/Collection.h"
#include "kalvern/platform/classes/DateTime.h"
#include "kalvern/platform/formats/Json.h"

namespace kalvern::youtube {

class TIWQelCustomYouTube;

enum class TYouTubeRating { yrDislike, yrLike, yrNone, yrUnspecified };
using enum TYouTubeRating;

class TYouTubeVideo : public TCollectionItem {
 public:
  std::string ID;
  /// 0 until the details are read: a search result has no category.
  int CategoryID = 0;
  std::string Title, Description;
  /// In UTC.
  TDateTime PublishDate;
  std::string ChannelID, ChannelTitle, ImageURL;
  /// The video's short link.
  std::string Link;
  /// The user's own rating; it only has a meaning after GetRating or SetRating.
  TYouTubeRating Rating = yrDislike;

  /// Keeps what the object lacks. Throws EConvertError for a category that is no integer.
  void FromJSON(const TJSONObject& jo);
  /// Copies the ID alone, and what was read of the video.
  void Assign(const TYouTubeVideo& Source) { std::tie(ID, FSource) = std::tie(Source.ID, Source.FSource); }
  std::string GetDisplayName() const override { return TextOrIndex(""); }

 private:
  friend class TIWQelCustomYouTube;

  /// The video as last read, with the tags and the language of its snippet, which an update keeps.
  TKeptJSON FSource;
};
using TYouTubeVideos = TCollection<TYouTubeVideo>;

}  // namespace kalvern::youtube
