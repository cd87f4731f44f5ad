#include "Files.h"

#include <filesystem>

namespace webapp {
namespace {

TCloudItem* Find(box::TBoxNetItems& items, const std::string& id) {
  for (auto& item : items) {
    if (item.ID == id) return &item;
    if (auto* below = item.Folder ? Find(box::TBoxNetItems::Of(item), id) : nullptr) return below;
  }
  return nullptr;
}

/// The item that `id` names in the visitor's own tree, or nullptr for the empty id. Otherwise nothing, and a notice.
std::optional<TCloudItem*> Choose(TVisitor& visitor, const std::string& id) {
  if (!IsSignedIn(visitor.Box)) {
    visitor.Notice = {"Sign in to Box first.", false};
    return std::nullopt;
  }
  if (id.empty()) return nullptr;
  if (auto* item = Find(visitor.Box.BoxNetDrive(), id)) return item;
  visitor.Box.GetDriveInfo();  // the page may be older than the component
  if (auto* item = Find(visitor.Box.BoxNetDrive(), id)) return item;
  visitor.Notice = {"There is no such file or folder.", false};
  return std::nullopt;
}

/// `why` is what Box said, where the component tells it.
void Report(TVisitor& visitor, bool good, const std::string& done, const std::string& why = {}) {
  const std::string refused = "Box did not accept that";
  visitor.Notice = {good ? done : why.empty() ? refused + '.' : refused + ": " + why + '.', good};
}

/// A name from a browser or from a service, made into one that cannot lead out of a folder.
std::string SafeFileName(std::string_view given) {
  std::string name(given.substr(given.find_last_of("/\\") + 1));
  std::erase_if(name, IsControl);
  return name.empty() || name == "." || name == ".." || name.size() > 255 ? "file" : name;
}

/// A temporary file or folder, which goes when the request is done with it, however the request ends.
class TTemporary {
 public:
  explicit TTemporary(std::string APath) : Path(std::move(APath)) {}
  TTemporary(const TTemporary&) = delete;
  TTemporary& operator=(const TTemporary&) = delete;
  ~TTemporary() {
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
  }

  const std::string Path;
};

}  // namespace

void CreateFolder(TVisitor& visitor, const Request& request, Response&) {
  const auto parent = Choose(visitor, Field(request, "folder"));
  if (!parent) return;
  const auto name = Field(request, "name");
  const bool created = visitor.Box.CreateFolder(*parent, name);
  Report(visitor, created, "Created " + name + ".", visitor.Box.LastErrorDetail());
}

/// Box gives the file the name that it has on disk, so each upload gets a private folder.
void Upload(TVisitor& visitor, const Request& request, Response&) {
  const auto parent = Choose(visitor, Field(request, "folder"));
  const auto file = request.files.find("file");
  if (!parent || file == request.files.end()) return;

  auto created = (std::filesystem::temp_directory_path() / "upload-XXXXXX").string();
  if (!mkdtemp(created.data())) throw Exception("Cannot create " + created);
  const TTemporary folder(created);
  const auto name = SafeFileName(file->second.filename), path = JoinPath(folder.Path, name);
  TFileStream(path, TFileStream::TMode::Create).Write(file->second.content);
  Report(visitor, visitor.Box.Upload(*parent, path), "Uploaded " + name + ".");
}

void Download(TVisitor& visitor, const Request& request, Response& response) {
  auto* item = Choose(visitor, Field(request, "item")).value_or(nullptr);
  if (!item) return;

  const TTemporary download(CreateTemporaryFile());  // the open stream below can still read it
  const auto& path = download.Path;
  if (!visitor.Box.Download(item, path)) return Report(visitor, false, {});

  // Always as an attachment: shown in place, an HTML file would act as a page of this application.
  const auto name = TTextHelpers::URLEncode(SafeFileName(item->FileName));
  response.set_header("Content-Disposition", "attachment; filename*=UTF-8''" + name);
  const auto file = std::make_shared<TFileStream>(path);
  if (file->Size() == 0) return response.set_content("", "application/octet-stream");
  response.set_content_provider(file->Size(), "application/octet-stream",
                                [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                  char buffer[1 << 16];
                                  file->Position = static_cast<std::int64_t>(offset);
                                  const auto count = file->Read({buffer, std::min(length, sizeof buffer)});
                                  return count > 0 && sink.write(buffer, count);
                                });
}

void Delete(TVisitor& visitor, const Request& request, Response&) {
  auto* item = Choose(visitor, Field(request, "item")).value_or(nullptr);
  if (item) Report(visitor, visitor.Box.Delete(item), "Deleted " + item->FileName + ".");
}

}  // namespace webapp
