#include "kalvern/storage/onedrive/Model.h"

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::onedrive {

void TSkyDriveUser::FromJSON(const TJSONObject& jo) { MemberReader(jo).Read("displayName", Name).Read("id", ID); }

void TSkyDriveItem::FromJSON(const TJSONObject& jo) {
  ReadIdentity(jo);
  ReadDetails(jo);
  ItemType = jo["folder"] ? ciFolder : ciFile;
  Shared = static_cast<bool>(jo["shared"]);
}

void TSkyDriveItem::ReadIdentity(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("name", FileName)
      .Read("id", ID)
      .Read("createdDateTime", CreationDate)
      .Read("lastModifiedDateTime", ModifiedDate);
}

void TSkyDriveItem::ReadDetails(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("size", Size)
      .Read("description", Description)
      .Read("webUrl", Link)
      .Read({"createdBy", "user"}, User);
}

void TSkyDriveItem::Assign(const TCloudItem& Source) {
  TCloudItem::Assign(Source);
  const auto* from = dynamic_cast<const TSkyDriveItem*>(&Source);
  if (!from) return;
  ID = from->ID;
  Description = from->Description;
  Link = from->Link;
  User = from->User;
  Shared = from->Shared;
  Access = from->Access;
  CommentsEnabled = from->CommentsEnabled;
  FShare = from->FShare;
}

}  // namespace kalvern::onedrive
