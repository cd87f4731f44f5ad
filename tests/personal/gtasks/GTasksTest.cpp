/*
 * Checks the Tasks client against scripted replies, from sign-in through paging and filters to
 * edits and deletions. Component holds TaskLists, and a list holds TaskItems with its own
 * NextPageToken, so paging through lists and through tasks are independent. A first page replaces
 * what was held and, if refused, leaves nothing; a next page appends and, if it fails, keeps the
 * entries and the token for another try. Several tests begin with ReadTasks(), which gives a list
 * of two tasks with a page to follow.
 */
#include "kalvern/personal/gtasks/VOVizodGTasks.h"
#include "tests/support/FailedCalls.h"
#include "tests/support/WriteBack.h"

namespace kalvern::test {
namespace {

using namespace gtasks;

const std::string Lists = "https://www.googleapis.com/tasks/v1/users/@me/lists";
const std::string Tasks = "https://www.googleapis.com/tasks/v1/lists/L1/tasks";
const TLines Headers = {BearerHeader, JSONHeader};
const std::string Refusal = R"({"error":{"code":401,"message":"Invalid Credentials"}})";
// Serves as a page of lists and as a page of tasks, since id, title and updated fit both. The plus
// in the token must go out as %2B, because a bare plus in a query can be read as a space. The
// second item shows what null and missing members turn into.
const std::string Page = R"({"nextPageToken":"p+2","items":[
  {"id":"t1","title":"Shop","status":"needsAction","notes":"Milk","due":"2014-05-06T00:00:00.000Z",
   "updated":"2014-05-01T08:09:10.000Z"},
  {"id":"t2","title":"Pay","status":"completed","parent":"t1","notes":null,"due":null}]})";

class GTasksTest : public ServiceTest<TKoxQelGTasks> {
 protected:
  // The list is made locally with the id used in the Tasks address, so no request for lists is
  // needed. Each call adds another entry to TaskLists; the reference lasts until a first page of
  // lists replaces them.
  TGTaskListItem& ReadTasks() {
    auto& list = Component.TaskLists.Add();
    list.Id = "L1";
    Service.Expect("GET " + Tasks + "?key=KEY&maxResults=2").Headers(Headers).Reply(Page);
    list.GetTaskItems(2);
    return list;
  }

  // Brussels is two hours ahead of UTC on this date, yet times keep the reading they have in the
  // JSON: 08:09:10Z is read as 8:09:10. A new task also takes its due date from this day.
  TFixedTime Summer{"Europe/Brussels", {2014, 7, 1, 12}};
};

TEST_F(GTasksTest, SignsInAndAcceptsAUserWithoutLists) {
  // With 401 as the default, the first Connect fails and leads to the sign-in page. The token
  // request has its own good reply, but the login still ends in failure.
  Service.Otherwise({401, Refusal});
  EXPECT_FALSE(Component.Connect());
  EXPECT_THAT(Web.Destination(), HasSubstr("gmail.send+https%3A%2F%2Fwww.googleapis.com%2Fauth%2Ftasks&state="));
  Service.Expect("POST https://accounts.google.com/o/oauth2/token").Reply(R"({"access_token":"acc3ss"})");
  Callback({"code=c0de"});
  EXPECT_THAT(Events, ElementsAre("token", "connected", "login failed"));
  for (const char* page : {R"({"kind":"tasks#taskLists"})", R"({"items":[{"updated":"2014-99-99"}]})"}) {
    Service.Expect("GET " + Lists + "?key=KEY&maxResults=1").Headers(Headers).Reply(page);
    EXPECT_TRUE(Component.Connect()) << page;
  }
}

TEST_F(GTasksTest, ReadsListsPageByPage) {
  Service.Expect("GET " + Lists + "?key=KEY&maxResults=20").Reply(Page);
  Component.GetTaskListItems(20);
  const auto& first = Component.TaskLists[0];
  EXPECT_EQ(std::tie(first.Id, first.Title, first.Updated), std::tuple("t1", "Shop", TDateTime(2014, 5, 1, 8, 9, 10)));

  const auto next = "GET " + Lists + "?key=KEY&pageToken=p%2B2";
  // The loop below runs twice: the 502 keeps the token, so the same address is asked again, and
  // then L3 arrives without a new token. The extra call after the loop changes nothing, so the
  // count is 2 + 1 = 3.
  Service.Expect(next).Headers(Headers).Reply(502, "Bad gateway");
  Service.Expect(next).Reply(R"({"items":[{"id":"L3"}]})");
  while (Component.HasNextPage()) Component.GetNextTaskListItems();
  EXPECT_EQ(Component.GetNextTaskListItems().Count(), 3);

  Service.Expect("GET <*>").Reply(Page);
  Service.Expect("GET <*>").Reply(401, Refusal);
  Component.GetTaskListItems();
  Component.GetTaskListItems();
  EXPECT_EQ(std::tuple(Component.TaskLists.Count(), Component.HasNextPage()), std::tuple(0, false));
}

TEST_F(GTasksTest, KeepsTheNextPageOfAPagingThatFailed) {
  const std::string page = "<html><body>Service Unavailable</body></html>";
  const TReply faults[] = {
      {503,
       R"({"error":{"errors":[{"domain":"global","reason":"backendError","message":"Backend Error"}],"code":503}})"},
      {429, R"({"error":{"errors":[{"domain":"usageLimits","reason":"rateLimitExceeded"}],"code":429}})"},
      {500, page},
      {200, page},  // a proxy's
      {401, Refusal},
      {200, "ab", {}, CutInBody},
  };
  const auto nextLists = "GET " + Lists + "?key=KEY&pageToken=p%2B2";
  const auto nextTasks = "GET " + Tasks + "?key=KEY&pageToken=p%2B2";
  // Each round starts from a new first page, which replaces the lists left by the round before:
  // three read plus the one from ReadTasks become two again.
  for (const auto& fault : faults) {
    const auto row = std::to_string(fault.Status) + ' ' + fault.Body;
    Service.Expect("GET " + Lists + "?key=KEY&maxResults=2").Reply(Page);
    Component.GetTaskListItems(2);
    Service.Expect(nextLists).Reply(fault.Status, fault.Body).End(fault.End);
    Thrown([&] { Component.GetNextTaskListItems(); });
    EXPECT_EQ(std::tuple(Component.TaskLists.Count(), Component.HasNextPage()), std::tuple(2, true)) << row;
    Service.Expect(nextLists).Reply(R"({"items":[{"id":"L3"}]})");
    EXPECT_EQ(Component.GetNextTaskListItems().Count(), 3);
    EXPECT_FALSE(Component.HasNextPage());

    auto& list = ReadTasks();
    Service.Expect(nextTasks).Reply(fault.Status, fault.Body).End(fault.End);
    Thrown([&] { list.GetNextTaskItems(); });
    EXPECT_EQ(std::tuple(list.TaskItems.Count(), list.NextPageToken), std::tuple(2, "p+2")) << row;
    Service.Expect(nextTasks).Reply(R"({"items":[{"id":"t3"}]})");
    list.GetNextTaskItems();
    EXPECT_EQ(std::tuple(list.TaskItems.Count(), list.HasNextPage()), std::tuple(3, false));
  }
}

TEST_F(GTasksTest, AddsRenamesAndDeletesAList) {
  // The refused list is not kept, which is why the next one becomes TaskLists[0]. The bodies here
  // are compared as text, with their line breaks and four-space indents.
  Service.Expect("POST " + Lists + "/?key=KEY")
      .Headers(Headers)
      .Body("{\r\n    \"title\": \"" + TrickyInJSON + "\"\r\n}")
      .Reply(401, Refusal);
  EXPECT_EQ(Component.AddTaskList(Tricky), nullptr);
  Service.Expect("POST <*>").Reply(R"({"id":"L1","title":"Home"})");
  auto* list = Component.AddTaskList("Home");
  ASSERT_EQ(list, &Component.TaskLists[0]);

  Service.Expect("PUT " + Lists + "/L1?key=KEY")
      .Headers(Headers)
      .Body("{\r\n    \"id\": \"L1\",\r\n    \"title\": \"Home\"\r\n}");
  Component.UpdateTaskList(*list);
  // This id puts characters into the path that need escaping. The entry stays in TaskLists after
  // the call, whereas DeleteTask takes a deleted task out of TaskItems.
  list->Id = Tricky;
  Service.Expect("DELETE " + Lists + '/' + TrickyInPath + "?key=KEY").Headers(Headers).Body("");
  Component.DeleteTaskList(*list);
  EXPECT_EQ(Component.TaskLists.Count(), 1);
}

TEST_F(GTasksTest, ReadsTasksPageByPageAndThroughFilters) {
  auto& list = ReadTasks();
  auto& tasks = list.TaskItems;
  // A null due and a missing updated read as different empty values: TDateTime() and 1 January of
  // the year 1.
  EXPECT_EQ(std::tie(tasks[1].Due, tasks[1].Updated), std::tuple(TDateTime(), TDateTime(1, 1, 1)));
  // The blank task has an empty Id and the first task an empty Parent. FindParent must not match
  // the two, so it returns null for tasks[0].
  tasks.Add();
  EXPECT_EQ(tasks.FindParent(tasks[1]), &tasks[0]);
  EXPECT_EQ(tasks.FindParent(tasks[0]), nullptr);

  Service.Expect("GET " + Tasks + "?key=KEY&pageToken=p%2B2").Headers(Headers).Reply(R"({"items":[{"id":"t3"}]})");
  list.GetNextTaskItems();
  // No token is left, so this second call adds nothing. t3 has index 3, after t1, t2 and the blank
  // task.
  list.GetNextTaskItems();
  EXPECT_EQ(tasks.FindById("t3")->Index(), 3);

  list.NextPageToken = "p+9";  // of an earlier paging, which a refused first page does not continue
  Service.Expect("GET " + Tasks + "?key=KEY&showCompleted=true&showDeleted=false&showHidden=false&maxResults=50")
      .Reply(401, Refusal);
  list.GetTaskItems(true, false, false, 50);
  EXPECT_EQ(std::tuple(tasks.Count(), list.HasNextPage()), std::tuple(0, false));
  Service.Expect("GET " + Tasks +
                 "?key=KEY&completedMin=2001-01-01T00:00:00.000Z&completedMax=2002-01-01T00:00:00.000Z"
                 "&dueMax=2004-01-01T00:00:00.000Z&updatedMin=2005-01-01T06:07:08.000Z&maxResults=5");
  // The dates are the completed, due and updated bounds, in that order. The empty third one leaves
  // dueMin out of the address.
  list.GetTaskItems({2001, 1, 1}, {2002, 1, 1}, {}, {2004, 1, 1}, {2005, 1, 1, 6, 7, 8}, 5);

  EXPECT_EQ(Thrown([] { TGTaskListItem().GetTaskItems(); }), "The task list belongs to no component");
}

TEST_F(GTasksTest, WritesBackWhatItReadAndOnlyWhatChanged) {
  auto& list = ReadTasks();
  list.TaskItems[0].Title = Tricky;
  Service.Expect("PUT " + Tasks + "/t1?key=KEY").Headers(Headers);
  list.UpdateTask(list.TaskItems[0]);
  EXPECT_EQ(Service.Requests().back().Body,
            CompactJSON(R"({"id":"t1","title":")" + TrickyInJSON +
                        R"(","status":"needsAction","notes":"Milk",)"
                        R"("due":"2014-05-06T00:00:00.000Z","updated":"2014-05-01T08:09:10.000Z"})"));

  // A task without a due date goes back without one.
  Service.Expect("PUT " + Tasks + "/t2?key=KEY");
  Component.TaskLists.Add().UpdateTask(list.TaskItems[1]);  // the task's own list counts
  // The null notes go back as an empty string, while the placeholder in Updated is left out.
  EXPECT_EQ(Service.Requests().back().Body,
            CompactJSON(R"({"id":"t2","title":"Pay","status":"completed","parent":"t1","notes":""})"));
}

/// A task as the service sends it, with members that the model does not hold.
const std::string FullTask = R"({"kind":"tasks#task","id":"t3","etag":"\"a1b2\"","title":"Shop",
  "updated":"2014-05-01T08:09:10.000Z","selfLink":"https://www.googleapis.com/tasks/v1/lists/L1/tasks/t3",
  "parent":"t1","position":"00000000000000000001","notes":"Milk","status":"completed",
  "due":"2014-05-06T00:00:00.000Z","completed":"2014-05-05T18:00:00.000Z","hidden":true,
  "links":[{"type":"email","description":"Mail","link":"https://mail.google.com/mail/#all/1"}]})";

TEST_F(GTasksTest, WritesBackAllThatItReadWithOnlyTheChangedFieldChanged) {
  // A row gives the edit, the text of FullTask it affects and the replacement. The first row
  // replaces "kind" by itself, so the whole task must return unchanged. The texts have to match
  // FullTask exactly, including the line break and indent in the Status row; clearing Due also
  // removes the comma, to keep the JSON valid.
  const TWriteBackRow<TGTaskItem> rows[] = {
      {"nothing", [](auto&) {}, R"("kind")", R"("kind")"},
      {"Title", [](auto& t) { t.Title = "Buy"; }, R"("Shop")", R"("Buy")"},
      {"Notes", [](auto& t) { t.Notes = "Bread"; }, R"("Milk")", R"("Bread")"},
      {"Due",
       [](auto& t) {
         t.Due = {2014, 5, 7};
       },
       "2014-05-06T00:00:00.000Z", "2014-05-07T00:00:00.000Z"},
      // A task that is open again is no longer completed.
      {"Status", [](auto& t) { t.Status = "needsAction"; },
       R"("status":"completed",
  "due":"2014-05-06T00:00:00.000Z","completed":"2014-05-05T18:00:00.000Z")",
       R"("status":"needsAction","due":"2014-05-06T00:00:00.000Z")"},
      {"Due cleared", [](auto& t) { t.Due = {}; }, R"("due":"2014-05-06T00:00:00.000Z",)", ""},
  };
  for (const auto& row : rows) {
    auto& list = Component.TaskLists.Add();
    list.Id = "L1";
    Service.Expect("GET " + Tasks + "?key=KEY&maxResults=1").Reply(R"({"items":[)" + FullTask + "]}");
    list.GetTaskItems(1);
    row.Change(list.TaskItems[0]);
    Service.Expect("PUT " + Tasks + "/t3?key=KEY").Reply(FullTask);
    list.UpdateTask(list.TaskItems[0]);
    EXPECT_EQ(Service.Requests().back().Body, CompactJSON(Changed(FullTask, row))) << row.Field;
  }
}

TEST_F(GTasksTest, AddsAndDeletesATaskUnlessRefused) {
  auto& list = ReadTasks();
  auto& task = list.TaskItems.Add();
  task.Id = "mine";
  // The local id is not sent, and the refusal leaves it as it was. Due was never set, so the body
  // has the fixture's day, 1 July 2014, at midnight.
  Service.Expect("POST " + Tasks + "?key=KEY&parent=")
      .Headers(Headers)
      .Body(
          "{\r\n    \"title\": \"\",\r\n    \"due\": \"2014-07-01T00:00:00.000Z\",\r\n    \"status\": \"\",\r\n"
          "    \"notes\": \"\"\r\n}")
      .Reply(401, Refusal);
  list.AddTaskToList(task);
  EXPECT_EQ(task.Id, "mine");
  task.Parent = Tricky;
  Service.Expect("POST " + Tasks + "?key=KEY&parent=" + TrickyInQuery).Reply(R"({"id":"t9"})");
  list.AddTaskToList(task);

  // 403 comes first: the count of 3 at the start of the second round shows that it removed
  // nothing. After 204 the task has left the list, so the task reference must not be used again.
  for (const int status : {403, 204}) {
    EXPECT_EQ(list.TaskItems.Count(), 3);
    Service.Expect("DELETE " + Tasks + "/t9?key=KEY&access_token=acc3ss").Headers({BearerHeader}).Reply(status);
    EXPECT_EQ(list.DeleteTask(task), status == 204);
  }
  EXPECT_EQ(list.TaskItems.FindById("t9"), nullptr);
}

TEST_F(GTasksTest, TellsWhyEachCallFailed) {
  Service.Expect("GET " + Lists + "?key=KEY&maxResults=2").Reply(Page);
  Component.GetTaskListItems(2);
  TGTaskListItem home;
  home.Id = "L1";
  const std::string list = R"({"id":"L1","title":"Home"})";
  const auto answers = AndProxyPage(GoogleFailures);
  // The next-page row stands before GetTaskListItems, whose failures would drop the token it
  // needs.
  const TCallRow listCalls[] = {
      // A failed next page keeps the token, and Google's page gives it again.
      {"GetNextTaskListItems",
       "GET " + Lists + "?key=KEY&pageToken=p%2B2",
       {200, Page},
       [&] { Component.GetNextTaskListItems(); }},
      {"GetTaskListItems",
       "GET " + Lists + "?key=KEY&maxResults=100",
       {200, Page},
       [&] { Component.GetTaskListItems(); }},
      {"AddTaskList", "POST " + Lists + "/?key=KEY", {200, list}, [&] { Component.AddTaskList("Home"); }},
      {"UpdateTaskList", "PUT " + Lists + "/L1?key=KEY", {200, list}, [&] { Component.UpdateTaskList(home); }},
  };
  ExpectEachFailureTold(Component, listCalls, answers);

  // Read after the list calls, because GetTaskListItems replaces TaskLists and would leave this
  // reference pointing at a removed entry.
  auto& tasks = ReadTasks();
  TGTaskItem task;
  task.Id = "t1";
  const std::string created = R"({"id":"t1","title":"Shop"})";
  const TCallRow taskCalls[] = {
      {"GetNextTaskItems", "GET " + Tasks + "?key=KEY&pageToken=p%2B2", {200, Page}, [&] { tasks.GetNextTaskItems(); }},
      {"GetTaskItems", "GET " + Tasks + "?key=KEY&maxResults=100", {200, Page}, [&] { tasks.GetTaskItems(); }},
      {"AddTaskToList", "POST " + Tasks + "?key=KEY&parent=", {200, created}, [&] { tasks.AddTaskToList(task); }},
      {"UpdateTask", "PUT " + Tasks + "/t1?key=KEY", {200, created}, [&] { tasks.UpdateTask(task); }},
  };
  ExpectEachFailureTold(Component, taskCalls, answers);

  // A deletion has no result to tell Google's answer from another 2xx.
  const TCallRow deletions[] = {
      {"DeleteTaskList", "DELETE " + Lists + "/L1?key=KEY", {204}, [&] { Component.DeleteTaskList(home); }},
      {"DeleteTask", "DELETE " + Tasks + "/t1?key=KEY&access_token=acc3ss", {204}, [&] { tasks.DeleteTask(task); }},
  };
  ExpectEachFailureTold(Component, deletions, GoogleFailures);
}

TEST_F(GTasksTest, SurvivesHostileAnswers) {
  SweepHostileAnswers(Page, [&] {
    Component.TestTokens();
    auto& list = Component.GetNextTaskListItems().Add();
    list.GetTaskItems();
    list.GetNextTaskItems();
  });
  // This JSON fits both a created list and a created task. AddTaskList returns null when refused,
  // so a task is added only to a list that exists.
  SweepHostileAnswers(R"({"id":"1","title":"a","updated":"2014-05-01T08:09:10.000Z"})", [&] {
    if (auto* list = Component.AddTaskList("a")) list->AddTaskToList(list->TaskItems.Add());
  });
}

}  // namespace
}  // namespace kalvern::test
