/*
 * Serves an in-memory tree of files and folders at Box's paths. A request for the tree first
 * passes Authorized, which turns the access token into an account name and holds the service's
 * lock, and then reaches a method of TBoxFiles. That method checks that the account owns the item
 * before it reads or changes the tree, and answers with JSON, the file's bytes or a bare status.
 * TBoxFiles has no lock of its own, so its methods must run behind Authorized.
 */
#include <kalvern/core/wire/Hosts.h>
#include <kalvern/platform/formats/Json.h>

#include <map>

#include "standins/StandIn.h"

namespace webapp {
namespace {

using namespace kalvern;

// No item has either number: Add counts up from Root, so the first ID is 1.
constexpr int Root = 0, None = -1;

int IDFrom(const std::string& text) { return TryStrTo<int>(text).value_or(None); }

/// Box's error body, with its code and message for the refusals that the stand-in makes.
void Refuse(Response& response, int status, int conflict = None) {
  const auto [code, message] = status == 409   ? std::pair("item_name_in_use", "Item with the same name already exists")
                               : status == 400 ? std::pair("item_name_invalid", "Item name invalid")
                                               : std::pair("not_found", "Not Found");
  // The object stays open here, so that the conflict can still go in before the closing brace.
  TJSONText error(R"({"type":"error","status":{},"code":"{}","message":"{}")", status, code, message);
  error.AddIf(conflict != None, R"(,"context_info":{"conflicts":{"id":"{}"}})", conflict);
  SendJSON(response, status, error.Add("}"));
}

/// The files and folders of both accounts.
class TBoxFiles {
 public:
  TBoxFiles() {
    // A parent must be added before what it holds, since its ID goes into the child. The IDs
    // follow this order: Projects is 1, Engine 2, the CSV file 3, and so on to Ben's notes with 8.
    const int projects = Add({"Ada", Root, "Projects"});
    const int engine = Add({"Ada", projects, "Engine"});
    Add({"Ada", engine, "Bernoulli numbers.csv", "n,B(n)\n0,1\n1,-1/2\n2,1/6\n4,-1/30\n"});
    Add({"Ada", projects, "Roadmap.md", "# Roadmap\n\n1. Punch the cards.\n2. Turn the crank.\n"});
    Add({"Ada", Root, "Notes for Ada.txt", "Only Ada can read this.\n"});
    const int recipes = Add({"Ben", Root, "Recipes"});
    Add({"Ben", recipes, "Bread.md", "# Bread\n\nFlour, water, salt and time.\n"});
    Add({"Ben", Root, "Notes for Ben.txt", "Only Ben can read this.\n"});
  }

  void List(const std::string& account, const Request& request, Response& response) {
    const int folder = IDFrom(request.matches[1]);
    // A folder of another account gets the same 404 as one that does not exist.
    if (!IsFolder(account, folder)) return Refuse(response, 404);
    const auto write = [&](TJSONText& to, int id) { to.Add("{}", Describe(id)); };
    TJSONText listing(R"({"type":"folder","item_collection":{"entries":[)");
    SendJSON(response, 200, listing.AddEach(Children(account, folder), ",", write).Add("]}}"));
  }

  void CreateFolder(const std::string& account, const Request& request, Response& response) {
    const int id = Create(account, request.body, std::nullopt, response);
    if (id != None) SendJSON(response, 201, Describe(id));
  }

  void Upload(const std::string& account, const Request& request, Response& response) {
    // The content is set even when the upload is empty, which keeps the item a file: only an item
    // without content is a folder.
    const int id = Create(account, Field(request, "attributes"), Field(request, "file"), response);
    if (id != None) SendJSON(response, 201, TJSONText(R"({"entries":[{}]})", Describe(id)));
  }

  void UploadVersion(const std::string& account, const Request& request, Response& response) {
    const int id = IDFrom(request.matches[1]);
    // This must precede the lookup below, because operator[] would create an item for an unknown
    // ID.
    if (!IsFile(account, id)) return Refuse(response, 404);
    FItems[id].Content = Field(request, "file");
    SendJSON(response, 201, TJSONText(R"({"entries":[{}]})", Describe(id)));
  }

  void Download(const std::string& account, const Request& request, Response& response) {
    const int id = IDFrom(request.matches[1]);
    if (!IsFile(account, id)) return Refuse(response, 404);
    response.set_content(*FItems[id].Content, "application/octet-stream");
  }

  void Delete(const std::string& account, const Request& request, Response& response) {
    const int id = IDFrom(request.matches[1]);
    // Root has no entry in the map, so it cannot be deleted.
    if (!Owns(account, id)) return Refuse(response, 404);
    Remove(account, id);
    response.status = 204;
  }

 private:
  struct TItem {
    std::string Account;
    int Parent = Root;
    std::string Name;
    /// A folder has none.
    std::optional<std::string> Content = {};
  };

  bool Owns(const std::string& account, int id) { return FItems.contains(id) && FItems[id].Account == account; }
  bool IsFile(const std::string& account, int id) { return Owns(account, id) && FItems[id].Content; }
  bool IsFolder(const std::string& account, int id) { return id == Root || (Owns(account, id) && !FItems[id].Content); }

  /// Folders come first.
  std::vector<int> Children(const std::string& account, int folder) {
    std::vector<int> ids;
    for (const auto& [id, item] : FItems) {
      if (item.Account == account && item.Parent == folder) ids.push_back(id);
    }
    // The map yields ascending IDs, and a stable partition keeps that order within each group. If
    // Ada adds folder 9 at the top, her listing there is 1, 9, 5.
    std::stable_partition(ids.begin(), ids.end(), [&](int id) { return !FItems[id].Content; });
    return ids;
  }

  TJSONText Describe(int id) {
    const auto& item = FItems[id];
    return TJSONText(R"({"type":"{}","id":"{}","etag":"0","name":"{}","size":{}})", item.Content ? "file" : "folder",
                     id, item.Name, item.Content ? item.Content->size() : 0);
  }

  int Add(TItem item) {
    FItems[++FLastID] = std::move(item);
    return FLastID;
  }

  /// Gives None after answering with an error.
  int Create(const std::string& account, const std::string& attributes, std::optional<std::string> content,
             Response& response) {
    const auto wanted = TJSONValue::Parse(attributes);
    const auto& name = wanted["name"].Text();
    const int parent = IDFrom(wanted["parent"]["id"].Text());
    if (!IsFolder(account, parent) || Trim(name).empty() || name.find_first_of("/\\") != std::string::npos) {
      Refuse(response, 400);
      return None;
    }
    // Files and folders share one set of names, compared exactly. Uploading "Roadmap.md" into
    // folder 1 again gives a 409 that names item 4.
    for (const int id : Children(account, parent)) {
      if (FItems[id].Name != name) continue;
      Refuse(response, 409, id);
      return None;
    }
    return Add({account, parent, name, std::move(content)});
  }

  void Remove(const std::string& account, int id) {
    // Children returns a vector of its own, so erasing items does not disturb this loop. Deleting
    // folder 1 removes 3, 2, 4 and then 1; a file has no children and goes at once.
    for (const int child : Children(account, id)) Remove(account, child);
    FItems.erase(id);
  }

  std::map<int, TItem> FItems;
  int FLastID = Root;
};

void Me(const std::string& account, const Request&, Response& response) {
  SendJSON(response, 200, TJSONText(R"({"type":"user","name":"{}"})", account));
}

}  // namespace

std::unique_ptr<TStandIn> StandInForBox(const std::string& Callback) {
  auto box = std::make_unique<TStandIn>("Box", Callback);
  box->AddOAuth2("/oauth2/authorize", "(?:/api)?/oauth2/token");
  const auto files = std::make_shared<TBoxFiles>();
  // Each handler gets its own copy of the shared pointer, so the one tree lives as long as the
  // handlers do.
  const auto with = [&](auto method) { return box->Authorized(std::bind_front(method, files)); };
  box->Server.Get("/2.0/users/me", box->Authorized(Me))
      .Get(R"(/2.0/folders/(\d+))", with(&TBoxFiles::List))
      .Post("/2.0/folders", with(&TBoxFiles::CreateFolder))
      .Post("/api/2.0/files/content", with(&TBoxFiles::Upload))
      .Post(R"(/api/2.0/files/(\d+)/content)", with(&TBoxFiles::UploadVersion))
      .Get(R"(/2.0/files/(\d+)/content)", with(&TBoxFiles::Download))
      .Delete(R"(/2.0/(?:files|folders)/(\d+))", with(&TBoxFiles::Delete));
  box->Server.Start();
  // One server plays all three hosts, so only the path tells an upload from another call.
  Hosts.Box.Api = Hosts.Box.Upload = Hosts.Box.Web = box->Host();
  return box;
}

}  // namespace webapp
