#include "kalvern/personal/gtasks/VOVizodCustomGTasks.h"

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::gtasks {
namespace {

constexpr TEndpoint APIBase{Hosts.Google.Api, "/tasks/v1/"};

}  // namespace

// Only a page moves the token on: after a refusal, Google's 503 or 429 and a gateway's page alike, the paging is not
// complete and the same page can be asked again.
bool TIWQelCustomGTasks::AppendPage(const TAnswer& Answer, auto& Items, std::string& NextPageToken) {
  const auto page = ReportedResult(Answer);
  if (page) NextPageToken = page["nextPageToken"].Text();
  AppendList(Items, page["items"]);
  return page.IsObject();
}

// ---- Task lists

TIWQelCustomGTasks::TIWQelCustomGTasks(TComponent* AOwner) : TCloudGoogleIW(AOwner) {
  Scopes.Add(GoogleScope("tasks"));
  SetService("Google Tasks", Hosts.Google.DeveloperPage);
}

bool TIWQelCustomGTasks::TestTokens() {
  try {
    return ReadFirstPage(1);
  } catch (const EConvertError&) {
    return true;  // a page with a bad date in it is still a page
  }
}

bool TIWQelCustomGTasks::ReadFirstPage(int MaxResults) {
  const auto answer = SendGet(APIBase("users/@me/lists?key={}&maxResults={}", App.Key(), MaxResults), JSONHeaders());
  TaskLists.Clear();
  FNextPageToken.clear();  // a new paging
  return AppendPage(answer, TaskLists, FNextPageToken);
}

TGTaskListItems& TIWQelCustomGTasks::GetNextTaskListItems() {
  if (HasNextPage()) {
    const auto address = APIBase("users/@me/lists?key={}&pageToken={}", App.Key(), FNextPageToken);
    AppendPage(SendGet(address, JSONHeaders()), TaskLists, FNextPageToken);
  }
  return TaskLists;
}

TGTaskListItem* TIWQelCustomGTasks::AddTaskList(const std::string& TaskListName) {
  const TJSONText body("{\r\n    \"title\": \"{}\"\r\n}", TaskListName);
  const auto created = ReportedResult(SendPost(ListAddress(""), JSONHeaders(), body));
  if (!created) return nullptr;
  auto& list = TaskLists.Add();
  list.FromJSON(created);
  return &list;
}

void TIWQelCustomGTasks::UpdateTaskList(const TGTaskListItem& TaskListItem) {
  ReportedResult(SendPut(
      ListAddress(TaskListItem.Id), JSONHeaders(),
      TJSONText("{\r\n    \"id\": \"{}\",\r\n    \"title\": \"{}\"\r\n}", TaskListItem.Id, TaskListItem.Title)));
}

void TIWQelCustomGTasks::DeleteTaskList(const TGTaskListItem& TaskListItem) {
  const auto answer = SendDelete(ListAddress(TaskListItem.Id), JSONHeaders());
  Reported(answer, answer.Deleted());
}

TAddress TIWQelCustomGTasks::ListAddress(const std::string& Id) const {
  return APIBase("users/@me/lists/{}?key={}", Id, App.Key());
}

// ---- Tasks

void TGTaskListItem::GetTaskItems(int MaxResults) { ReadFirstPage(TasksAddress(), MaxResults); }

void TGTaskListItem::GetTaskItems(TDateTime CompletedMin, TDateTime CompletedMax, TDateTime DueMin, TDateTime DueMax,
                                  TDateTime UpdatedMin, int MaxResults) {
  auto address = TasksAddress();
  const auto filter = [&](std::string_view name, TDateTime date) {
    if (date) address.Add("&{}={}", name, TDateHelpers::DateTimeToIsoDelimited(date));
  };
  filter("completedMin", CompletedMin);
  filter("completedMax", CompletedMax);
  filter("dueMin", DueMin);
  filter("dueMax", DueMax);
  filter("updatedMin", UpdatedMin);
  ReadFirstPage(address, MaxResults);
}

void TGTaskListItem::GetTaskItems(bool ShowCompleted, bool ShowDeleted, bool ShowHidden, int MaxResults) {
  ReadFirstPage(
      TasksAddress().Add("&showCompleted={}&showDeleted={}&showHidden={}", ShowCompleted, ShowDeleted, ShowHidden),
      MaxResults);
}

void TGTaskListItem::ReadFirstPage(TAddress address, int maxResults) {
  auto& google = Component();
  const auto answer = google.SendGet(address.Add("&maxResults={}", maxResults), google.JSONHeaders());
  TaskItems.Clear();
  NextPageToken.clear();  // a new paging
  google.AppendPage(answer, TaskItems, NextPageToken);
}

void TGTaskListItem::GetNextTaskItems() {
  if (!HasNextPage()) return;
  auto& google = Component();
  const auto answer = google.SendGet(TasksAddress().Add("&pageToken={}", NextPageToken), google.JSONHeaders());
  google.AppendPage(answer, TaskItems, NextPageToken);
}

void TGTaskListItem::AddTaskToList(TGTaskItem& TaskItem) {
  const auto& list = ListOf(TaskItem);
  auto& google = list.Component();
  const auto answer = google.SendPost(list.TasksAddress().Add("&parent={}", TaskItem.Parent), google.JSONHeaders(),
                                      TaskItem.ToJSON(false));
  if (const auto created = google.ReportedResult(answer)) TaskItem.Id = created["id"].Text();
}

void TGTaskListItem::UpdateTask(const TGTaskItem& TaskItem) {
  const auto& list = ListOf(TaskItem);
  auto& google = list.Component();
  google.ReportedResult(google.SendPut(list.TaskAddress(TaskItem), google.JSONHeaders(), TaskItem.ToJSON(true)));
}

bool TGTaskListItem::DeleteTask(const TGTaskItem& TaskItem) {
  auto& list = ListOf(TaskItem);
  auto& google = list.Component();
  const auto address = list.TaskAddress(TaskItem).Add("&access_token={}", google.FToken_Access);
  const auto answer = google.SendDelete(address, {google.Bearer()});
  const bool deleted = google.Reported(answer, answer.Deleted());
  if (deleted) list.TaskItems.Remove(&TaskItem);
  return deleted;
}

TIWQelCustomGTasks& TGTaskListItem::Component() const {
  if (auto* component = FindOwner<TIWQelCustomGTasks>()) return *component;
  throw Exception("The task list belongs to no component");
}

TGTaskListItem& TGTaskListItem::ListOf(const TGTaskItem& task) {
  auto* list = task.FindOwner<TGTaskListItem>();
  return list ? *list : *this;
}

TAddress TGTaskListItem::TasksAddress() const { return APIBase("lists/{}/tasks?key={}", Id, Component().App.Key()); }

TAddress TGTaskListItem::TaskAddress(const TGTaskItem& task) const {
  return APIBase("lists/{}/tasks/{}?key={}", Id, task.Id, Component().App.Key());
}

}  // namespace kalvern::gtasks
