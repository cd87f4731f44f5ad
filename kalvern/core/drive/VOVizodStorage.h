#pragma once

#include <optional>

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

  /// Reads the whole tree anew, which frees every item read before. A drive that does not throw for a folder that the
  /// service did not list sets LastError to heInvalidAnswer and LastErrorDetail to why, keeps what it read before and
  /// asks no more; a listing that reads every folder sets LastError to 0.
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

  /// What the service answered for one folder: the status, and the array of the folder's entries, which is absent
  /// when the answer is no listing.
  struct TFolderAnswer {
    int Status = 0;
    TJSONValue Entries;
  };

  /// Lists a folder and all below it, depth first. `List` reads one folder and gives its sub-folders, or nothing when
  /// the service did not list it, which ends the walk with false. A folder that lies inside itself is not entered
  /// again.
  static bool WalkFolders(TFolderToList Top,
                          const std::function<std::optional<std::vector<TFolderToList>>(const TFolderToList&)>& List);
  /// Tells through LastError that a listing is not whole: the service answered `Status` where `What` was to be listed.
  void ReportUnlisted(std::string_view What, int Status);

 private:
  std::unique_ptr<TCloudItems> FDrive;
};

}  // namespace kalvern
