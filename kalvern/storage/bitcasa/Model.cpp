#include "kalvern/storage/bitcasa/Model.h"

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::bitcasa {
namespace {

constexpr TEnumText<TCloudItemType> Categories[] = {{ciFolder, "folders"}};

/// Reads Unix milliseconds to the whole second. The text "null" stands for no time and gives `otherwise`.
auto TimeOr(TDateTime otherwise) {
  return [otherwise](std::string_view text) {
    return text == "null" ? otherwise : TDateHelpers::MSecToTime(StrTo<std::int64_t>(text) / 1000 * 1000);
  };
}

}  // namespace

void TBitCasaItem::Read(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("category", ItemType, Categories, ciFile)
      .Read("id", ID)
      .Read("name", FileName)
      .Read("path", Path)
      .Read("size", Size)
      .Read("birth_time", CreationDate, TimeOr(CreationDate))
      .Read("mtime", ModifiedDate, TimeOr(ModifiedDate));
  if (ItemType == ciFolder && ID.empty()) ID = Path;
}

}  // namespace kalvern::bitcasa
