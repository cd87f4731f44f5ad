#include "kalvern/storage/gdrive/Model.h"

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::gdrive {
namespace {

constexpr TEnumText<TGoogleGender> Genders[] = {{ggMale, "male"}};
constexpr TEnumText<TCloudItemType> ItemTypes[] = {{ciFolder, FolderMimeType}};

TGDriveItem* ItemAt(TCloudItems* items, int index) {
  return items && index < items->Count() ? &TGDriveItems::Cast(*items)[index] : nullptr;
}

TGDriveItem* NextSibling(const TCloudItem& item) { return ItemAt(item.Collection(), item.Index() + 1); }

}  // namespace

void TGoogleProfile::FromJSON(const TJSONObject& jo) {
  TGoogleUser::FromJSON(jo);
  MemberReader(jo).Read("gender", Gender, Genders, ggFemale);
}

void TGDriveItem::FromJSON(const TJSONObject& Obj) {
  ReadFile(Obj);
  MemberReader(Obj).Read("mimeType", ItemType, ItemTypes, ciFile).Read("etag", ETag).Read("shared", Shared);
}

void TGDriveItem::ReadFile(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("title", FileName)
      .Read("id", ID)
      .Read("mimeType", MimeType)
      .Read("downloadUrl", DownloadURL)
      .Read("alternateLink", AlternateLink)
      .Read("webContentLink", WebContentLink)
      .Read("createdDate", CreationDate)
      .Read("modifiedDate", ModifiedDate)
      .Read("fileSize", Size);
  MemberReader(jo["parents"].At(0)).Read("id", ParentID).Read("isRoot", ParentRoot);
  if (jo["ownerNames"].IsArray()) {
    TStringList names;
    MemberReader(jo).Read("ownerNames", names);
    Owners = Join(names, ",");
  }
}

void TGDriveItem::Assign(const TCloudItem& Source) {
  TCloudItem::Assign(Source);
  const auto* from = dynamic_cast<const TGDriveItem*>(&Source);
  if (!from) return;
  ID = from->ID;
  ParentID = from->ParentID;
  ParentRoot = from->ParentRoot;
  Shared = from->Shared;
  MimeType = from->MimeType;
  ETag = from->ETag;
  Owners = from->Owners;
  DownloadURL = from->DownloadURL;
  AlternateLink = from->AlternateLink;
  WebContentLink = from->WebContentLink;
  Description = from->Description;
  Link = from->Link;
  LastUser = from->LastUser;
  CommentsEnabled = from->CommentsEnabled;
}

TGDriveItem* TGDriveItem::GetNext() const {
  if (auto* child = ItemAt(Folder.get(), 0)) return child;
  auto* sibling = NextSibling(*this);
  return sibling ? sibling : GetPrev(*this);
}

TGDriveItem* TGDriveItem::GetPrev(const TCloudItem& AItem) {
  for (const auto* folder = AItem.ParentFolder(); folder; folder = folder->ParentFolder()) {
    if (auto* sibling = NextSibling(*folder)) return sibling;
  }
  return nullptr;
}

}  // namespace kalvern::gdrive
