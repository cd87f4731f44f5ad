#include "kalvern/storage/box/Model.h"

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::box {
namespace {

constexpr TEnumText<TCloudItemType> ItemTypes[] = {{ciFolder, "folder"}};

std::vector<int> Numbers(std::string_view text, char delimiter) {
  std::vector<int> numbers;
  for (const auto piece : Pieces(text, delimiter)) numbers.push_back(StrTo<int>(piece.substr(0, piece.find('.'))));
  return numbers;
}

}  // namespace

void TBoxNetItem::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("id", ID)
      .Read("name", FileName)
      .Read("description", Description)
      .Read("etag", ETag)
      .Read("sha1", SHA1)
      .Read("size", Size)
      .Read("type", ItemType, ItemTypes, ciFile)
      .Read("created_at", CreationDate, BoxNetDate)
      .Read("modified_at", ModifiedDate, BoxNetDate)
      .Read({"shared_link", "url"}, ShareView);
}

TDateTime BoxNetDate(std::string_view ADate) {
  const auto halves = Pieces(ADate, 'T');
  const auto date = halves.size() < 2 || halves[1].empty() ? std::vector<int>() : Numbers(halves[0], '-');
  if (date.size() < 3) return {};
  const auto zone = std::min(halves[1].find_first_of("+-Z"), halves[1].size());
  const auto time = Numbers(halves[1].substr(0, zone), ':');
  if (time.size() < 3) return {date[0], date[1], date[2]};
  const TDateTime local(date[0], date[1], date[2], time[0], time[1], time[2]);
  const auto suffix = halves[1].substr(zone);
  if (suffix.size() < 2) return local;   // "Z"
  std::string offset(suffix.substr(1));  // "02:00", or "0200" without the colon
  std::erase(offset, ':');
  const auto span = std::chrono::hours(StrTo<int>(std::string_view(offset).substr(0, 2))) +
                    std::chrono::minutes(offset.size() > 2 ? StrTo<int>(std::string_view(offset).substr(2)) : 0);
  return suffix.starts_with('-') ? local + span : local - span;
}

}  // namespace kalvern::box
