#include "kalvern/core/drive/CloudItems.h"

#include "kalvern/core/drive/VOVizodStorage.h"

namespace kalvern {

TCloudItem::TCloudItem() = default;

TCloudItem::~TCloudItem() {
  // Level by level: a service decides how deep its folders go, and the stack should not depend on that.
  std::vector<std::unique_ptr<TCloudItems>> pending;
  if (Folder) pending.push_back(std::move(Folder));
  while (!pending.empty()) {
    const auto items = std::move(pending.back());
    pending.pop_back();
    for (auto& item : *items) {
      if (item.Folder) pending.push_back(std::move(item.Folder));
    }
  }
}

TCloudItems* TCloudItem::Collection() const { return dynamic_cast<TCloudItems*>(GetOwner()); }

TVOVizodStorage* TCloudItem::CloudStorage() const { return Collection() ? Collection()->CloudStorage() : nullptr; }

TCloudItem* TCloudItem::ParentFolder() const { return Collection() ? Collection()->Folder() : nullptr; }

void TCloudItem::Assign(const TCloudItem& Source) {
  FileName = Source.FileName;
  ItemType = Source.ItemType;
  Size = Source.Size;
  CreationDate = Source.CreationDate;
  ModifiedDate = Source.ModifiedDate;
  Tag = Source.Tag;
}

TCloudItems::TCloudItems(TVOVizodStorage* AOwner, TCloudItem* AFolder) : TCollection(AOwner), FFolder(AFolder) {}

TVOVizodStorage* TCloudItems::CloudStorage() const { return static_cast<TVOVizodStorage*>(GetOwner()); }

}  // namespace kalvern
