#include "kalvern/personal/gplaces/Model.h"

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::gplaces {

void TGPlacesAddress::FromJSON(const TJSONObject& jo) {
  FormattedAddress = jo["formatted_address"].Text();
  Parts.Clear();
  for (const auto& part : jo["address_components"].Elements()) Parts.Add(part["long_name"].Text());
}

void TGPlacesItem::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("name", Title)
      .Read("icon", Icon)
      .Read("place_id", PlaceId)
      .Read("vicinity", Vicinity)
      .Read("rating", Rating, [](const std::string& text) { return text.empty() ? "/" : text; })
      .Read({"opening_hours", "open_now"}, Open,
            [](std::string_view text) { return text.empty() || SameText(text, "true"); })
      .Read("photos", Photos)
      .Read("types", Types)
      .In({"geometry", "location"})
      .Strict()
      .Read("lat", Lat)
      .Read("lng", Long);
}

}  // namespace kalvern::gplaces
