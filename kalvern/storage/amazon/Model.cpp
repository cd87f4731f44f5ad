#include "kalvern/storage/amazon/Model.h"

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::amazon {
namespace {

constexpr TEnumText<TCloudItemType> Kinds[] = {{ciFolder, "FOLDER"}};

std::int64_t ByteCount(std::string_view text) { return text.empty() ? 0 : StrTo<std::int64_t>(text); }

}  // namespace

void TAmazonCloudDriveItem::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("kind", ItemType, Kinds, ciFile)
      .Read("id", ID)
      .Read("name", FileName)
      .Read("createdDate", CreationDate)
      .Read("modifiedDate", ModifiedDate)
      .Read({"contentProperties", "size"}, Size, ByteCount);
}

}  // namespace kalvern::amazon
