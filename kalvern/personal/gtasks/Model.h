#pragma once

#include "kalvern/core/wire/KeptSource.h"
#include "kalvern/core/wire/WireText.h"
#include "kalvern/platform/classes/Collection.h"
#include "kalvern/platform/classes/DateTime.h"
#include "kalvern/platform/formats/Json.h"

namespace kalvern::gtasks {

class TIWQelCustomGTasks;

/// A task. Its times are Google's, in UTC.
class TGTaskItem : public TCollectionItem {
 public:
  std::string Id, Title, Notes;
  /// The identifier of the task above this one; empty at the top level.
  std::string Parent;
  /// Google's word: "needsAction" or "completed".
  std::string Status;
  /// 0 for a task that has no due date.
  TDateTime Due = Now().Date();
  TDateTime Updated = Due;
  /// These five are the application's own: they are neither read nor sent.
  std::string Link, Position;
  TDateTime Completed = Due;
  bool Deleted = false, Hidden = false;

  bool IsChild() const { return !Parent.empty(); }
  void FromJSON(const TJSONObject& jo);
  TJSONText ToJSON(bool WithId) const;
  void Assign(const TGTaskItem& Source) { *this = Source; }

 private:
  /// The task as read, with its position, links and completion, which its write-back keeps.
  TKeptJSON FSource;
};

class TGTaskItems : public TCollection<TGTaskItem> {
 public:
  using TCollection::TCollection;

  /// The first task with exactly that identifier, and the task above `Item`; nullptr when the list has none.
  TGTaskItem* FindById(std::string_view Id) { return FindBy(&TGTaskItem::Id, Id); }
  TGTaskItem* FindParent(const TGTaskItem& Item) { return Item.IsChild() ? FindById(Item.Parent) : nullptr; }
};

/// A task list. Its requests go through the component that holds it, and throw when there is none.
class TGTaskListItem : public TCollectionItem {
 public:
  std::string Id, Title;
  TDateTime Updated = Now().Date();
  TGTaskItems TaskItems{this};
  /// What the latest page of tasks said of the next one.
  std::string NextPageToken;

  /// Each replaces TaskItems by the first page of tasks, or by none when Google refuses. The dates are in UTC, and one
  /// that is 0 does not filter.
  void GetTaskItems(int MaxResults = 100);
  void GetTaskItems(TDateTime CompletedMin, TDateTime CompletedMax, TDateTime DueMin, TDateTime DueMax,
                    TDateTime UpdatedMin, int MaxResults = 100);
  void GetTaskItems(bool ShowCompleted, bool ShowDeleted, bool ShowHidden, int MaxResults = 100);
  bool HasNextPage() const { return !NextPageToken.empty(); }
  /// Appends the next page, when there is one. An answer that is no page, such as a refusal, appends nothing and leaves
  /// NextPageToken, so that the paging does not look complete.
  void GetNextTaskItems();

  // A task is addressed in the list that holds it, and in this list when it is in none.

  /// Creates the task and sets its Id. A refusal leaves it as it was.
  void AddTaskToList(TGTaskItem& TaskItem);
  /// Writes the title, the due date, the status and the notes back, and reports through LastError alone.
  void UpdateTask(const TGTaskItem& TaskItem);
  /// True when Google has the task no longer; its list has then freed it.
  bool DeleteTask(const TGTaskItem& TaskItem);

  void FromJSON(const TJSONObject& jo);
  void Assign(const TGTaskListItem& Source) { *this = Source; }

 private:
  TIWQelCustomGTasks& Component() const;
  TGTaskListItem& ListOf(const TGTaskItem& task);
  TAddress TasksAddress() const;
  TAddress TaskAddress(const TGTaskItem& task) const;
  void ReadFirstPage(TAddress address, int maxResults);
};
using TGTaskListItems = TCollection<TGTaskListItem>;

}  // namespace kalvern::gtasks
