#pragma once

#include "kalvern/core/VOVizodBase.h"
#include "kalvern/core/drive/CloudItems.h"

namespace kalvern {

/// A remote drive as a tree of files and folders. Items belong to the drive, and nullptr as a folder means the root.
/// An operation that a service lacks sends nothing and gives false or nullptr.
class TVOVizodStorage : public TVOVizodBase {
 public:
  using TVOVizodBase::TVOVizodBase;

  /// The items at the root.
  TCloudItems& Drive();

  /// Reads the whole tree anew, which frees every item read before.
  virtual void GetDriveInfo() { Drive().Clear(); }
  /// Gives the new item, which is in the tree, or nullptr when the service refused.
  virtual TCloudItem* CreateFolder(TCloudItem* /*ci*/, const std::string& /*FolderName*/) { return nullptr; }
  /// Whether the service deleted it. The item stays in the tree.
  virtual bool Delete(TCloudItem* /*ci*/) { return false; }
  virtual bool Delete(const std::string& /*FileName*/) { return false; }
  /// True when the whole content arrived; otherwise `TargetFile` stays as it was.
  virtual bool Download(TCloudItem* /*ci*/, const std::string& /*TargetFile*/) { return false; }
  virtual bool Download(const std::string& /*FileName*/, const std::string& /*TargetFile*/) { return false; }
  /// Gives the file's item, which is in the tree, or nullptr when the local file cannot be read or the service refused.
  virtual TCloudItem* Upload(TCloudItem* /*Folder*/, const std::string& /*FileName*/) { return nullptr; }
  virtual TCloudItem* Upload(TCloudItem* /*Folder*/, const std::string& /*FileName*/,
                             const std::string& /*Description*/) {
    return nullptr;
  }
  virtual TCloudItem* Upload(const std::string& /*FolderName*/, const std::string& /*FileName*/) { return nullptr; }

  /// A new root collection, and a new collection for the children of `Folder`.
  virtual std::unique_ptr<TCloudItems> CreateCloudItems() { return std::make_unique<TCloudItems>(this); }
  virtual std::unique_ptr<TCloudItems> CreateCloudItemsFolder(TCloudItem* Folder) {
    return std::make_unique<TCloudItems>(this, Folder);
  }

 protected:
  /// A folder to list: the key by which the service knows it, and where its items go.
  struct TFolderToList {
    std::string Key;
    TCloudItems* Items;
  };

  /// Lists a folder and all below it, depth first. `List` reads one folder and gives its sub-folders. A folder that
  /// lies inside itself is not entered again.
  static void WalkFolders(TFolderToList Top,
                          const std::function<std::vector<TFolderToList>(const TFolderToList&)>& List);

 private:
  std::unique_ptr<TCloudItems> FDrive;
};

}  // namespace kalvern
