#pragma once

#include "kalvern/core/google/VOVizodGoogleIW.h"
#include "kalvern/personal/gtasks/Model.h"

namespace kalvern::gtasks {

/// The user's Google task lists (API v1). Each list has the operations on its tasks.
class TIWQelCustomGTasks : public TCloudGoogleIW {
 public:
  explicit TIWQelCustomGTasks(TComponent* AOwner = nullptr);

  TGTaskListItems TaskLists{this};

  /// Replaces TaskLists by the first page of lists, or by none when Google refuses.
  void GetTaskListItems(int MaxResults = 100) { ReadFirstPage(MaxResults); }
  bool HasNextPage() const { return !FNextPageToken.empty(); }
  /// Appends the next page, when there is one, and gives TaskLists. An answer that is no page, such as a refusal,
  /// appends nothing and leaves HasNextPage true.
  TGTaskListItems& GetNextTaskListItems();

  /// The new item of TaskLists; nullptr when Google refuses.
  TGTaskListItem* AddTaskList(const std::string& TaskListName);
  /// These report nothing, and leave the item as and where it is. An update renames the list.
  void UpdateTaskList(const TGTaskListItem& TaskListItem);
  void DeleteTaskList(const TGTaskListItem& TaskListItem);

  /// Replaces TaskLists by the first list, so no item outlives a Connect.
  bool TestTokens() override;

 protected:
  int GetVersionNr() const override { return MakeVersion(1, 0, 0, 1); }

 private:
  friend class TGTaskListItem;

  bool ReadFirstPage(int MaxResults);
  TAddress ListAddress(const std::string& Id) const;

  std::string FNextPageToken;
};

}  // namespace kalvern::gtasks
