#pragma once

#include "kalvern/core/google/VOVizodGoogleIW.h"
#include "kalvern/personal/gtasks/Model.h"

namespace kalvern::gtasks {

/// The user's Google task lists (API v1). Each list has the operations on its tasks. Each call that Google answers, a
/// task's too, sets LastError: 0, or heInvalidAnswer when Google refused or the answer is not Google's, with Google's
/// reason and message in LastErrorDetail.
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
  /// These report through LastError alone, and leave the item as and where it is. An update renames the list.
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
  /// Appends a page of lists or of tasks, and says whether it was one.
  bool AppendPage(const TAnswer& Answer, auto& Items, std::string& NextPageToken);

  std::string FNextPageToken;
};

}  // namespace kalvern::gtasks
