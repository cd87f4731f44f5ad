#pragma once

#include "kalvern/core/VOVizodBaseIW.h"

namespace kalvern {

/// What the drives share, in terms of a drive's own item class.
template <class TItem>
class TTypedDrive : public TCloudStorageIW {
 public:
  using TItems = TDriveItems<TItem>;
  using TCloudStorageIW::TCloudStorageIW;

  /// The items at the root.
  TItems& Drive() { return TItems::Cast(TCloudStorageIW::Drive()); }
  std::unique_ptr<TCloudItems> CreateCloudItems() override { return std::make_unique<TItems>(this); }

 protected:
  /// `ci` when it is an item of this kind of drive, and when it is also a folder; otherwise nullptr.
  static TItem* AsItem(TCloudItem* ci) { return dynamic_cast<TItem*>(ci); }
  static TItem* AsFolder(TCloudItem* ci) { return ci && ci->ItemType == ciFolder ? AsItem(ci) : nullptr; }

  /// Where a new item goes: among the children of `Folder`, or to the root when that is no folder.
  TItems& ItemsOf(TCloudItem* Folder) { return AsFolder(Folder) ? TItems::Of(*Folder) : Drive(); }

  /// Appends the folder `Key` to `Items`, and all below it. `Entries(key)` asks for one folder and gives its
  /// TFolderAnswer; `Fill(item, entry)` reads an entry and gives the key under which it is listed if it is a folder. An
  /// entry that fails the test `Wanted` makes no item. A folder that the service does not list ends the walk with false
  /// and ReportUnlisted, which names it by its key, and the root by "/" where that is empty; a whole walk sets
  /// LastError to 0.
  bool ListTree(const std::string& Key, TItems& Items, const auto& Entries, const auto& Fill,
                bool (*Wanted)(const TJSONObject&) = nullptr) {
    const bool whole = WalkFolders({Key, &Items}, [&](const TFolderToList& folder) {
      std::optional<std::vector<TFolderToList>> below;
      const TFolderAnswer answer = Entries(folder.Key);
      if (!answer.Entries.IsArray()) {
        // The root has no key where a drive keys its folders by path, or knows no ID of it.
        ReportUnlisted("the folder \"" + (folder.Key.empty() ? "/" : folder.Key) + '"', answer.Status);
        return below;
      }
      below.emplace();
      for (const auto& entry : answer.Entries.Elements()) {
        if (!entry.IsObject() || (Wanted && !Wanted(entry))) continue;
        auto& item = TItems::Cast(*folder.Items).Add();
        std::string key = Fill(item, entry);
        if (item.ItemType != ciFolder) continue;
        auto& children = TItems::Of(item);
        if (!key.empty()) below->push_back({std::move(key), &children});
      }
      return below;
    });
    if (whole) SetLastError(heNone);
    return whole;
  }
};

}  // namespace kalvern
