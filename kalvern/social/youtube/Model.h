#pragma once

#include "kalvern/platform/classes/Collection.h"
#include "kalvern/platform/classes/DateTime.h"
#include "kalvern/platform/formats/Json.h"

namespace kalvern::youtube {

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
  /// Copies the ID alone.
  void Assign(const TYouTubeVideo& Source) { ID = Source.ID; }
  std::string GetDisplayName() const override { return TextOrIndex(""); }
};
using TYouTubeVideos = TCollection<TYouTubeVideo>;

}  // namespace kalvern::youtube
