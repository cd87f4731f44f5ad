#pragma once

#include <cstdint>

#include "kalvern/platform/classes/Collection.h"
#include "kalvern/platform/classes/DateTime.h"

namespace kalvern {

class TCloudItems;
class TVOVizodStorage;

enum class TCloudItemType { ciFile, ciFolder };
using enum TCloudItemType;

/// A file or a folder of a drive. It lives until the drive is listed again or destroyed.
class TCloudItem : public TCollectionItem {
 public:
  TCloudItem();
  ~TCloudItem() override;

  std::string FileName;
  TCloudItemType ItemType = ciFile;
  std::int64_t Size = 0;
  TDateTime CreationDate, ModifiedDate;
  /// The children of a folder that was listed; otherwise nullptr.
  std::unique_ptr<TCloudItems> Folder;

  /// These are the application's to use.
  std::string LocalFileName, Resumeurl;
  std::int64_t StartRange = 0, EndRange = 0;
  int Tag = 0;

  /// The collection and the drive that hold the item; nullptr for an item on its own.
  TCloudItems* Collection() const;
  TVOVizodStorage* CloudStorage() const;
  /// nullptr at the root.
  TCloudItem* ParentFolder() const;

  /// Copies the name, the type, the size, the dates and Tag.
  virtual void Assign(const TCloudItem& Source);
};

/// The items of one folder, or of the root.
class TCloudItems : public TCollection<TCloudItem> {
 public:
  explicit TCloudItems(TVOVizodStorage* AOwner, TCloudItem* AFolder = nullptr);
  TCloudItems(const TCloudItems&) = delete;
  TCloudItems& operator=(const TCloudItems&) = delete;

  int Tag = 0;

  TVOVizodStorage* CloudStorage() const;
  /// nullptr for the root.
  TCloudItem* Folder() const { return FFolder; }

 private:
  TCloudItem* FFolder;
};

/// The items of a folder, in a drive's own item class.
template <class TItem>
class TDriveItems : public TCloudItems {
 public:
  using TCloudItems::TCloudItems;

  TItemClass GetItemClass() const override { return ItemClass<TItem>; }

  TItem& Add() { return static_cast<TItem&>(TCloudItems::Add()); }
  TItem& Insert(int Index) { return static_cast<TItem&>(TCloudItems::Insert(Index)); }
  TItem& operator[](int Index) { return static_cast<TItem&>(TCloudItems::operator[](Index)); }
  const TItem& operator[](int Index) const { return static_cast<const TItem&>(TCloudItems::operator[](Index)); }
  auto begin() { return TItemIterator<TItem, TCloudItem>(TCloudItems::begin()); }
  auto end() { return TItemIterator<TItem, TCloudItem>(TCloudItems::end()); }
  auto begin() const { return TItemIterator<const TItem, TCloudItem>(TCloudItems::begin()); }
  auto end() const { return TItemIterator<const TItem, TCloudItem>(TCloudItems::end()); }
  TItem* Folder() const { return dynamic_cast<TItem*>(TCloudItems::Folder()); }

  /// The children of `Parent`; an empty collection is made when it has none yet.
  static TDriveItems& Of(TCloudItem& Parent) {
    if (!Parent.Folder) Parent.Folder = std::make_unique<TDriveItems>(Parent.CloudStorage(), &Parent);
    return Cast(*Parent.Folder);
  }

  /// Throws EInvalidCast for the items of another kind of drive.
  static TDriveItems& Cast(TCloudItems& Items) {
    if (auto* typed = dynamic_cast<TDriveItems*>(&Items)) return *typed;
    throw EInvalidCast("Invalid class typecast");
  }
};

}  // namespace kalvern
