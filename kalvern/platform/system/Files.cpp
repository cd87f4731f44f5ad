#include "kalvern/platform/system/Files.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <liburing.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "kalvern/platform/classes/Strings.h"
#include "kalvern/platform/system/Crypto.h"
#include "kalvern/platform/system/PrivateFiles.h"

namespace kalvern {
namespace {

namespace fs = std::filesystem;

constexpr unsigned OwnerOnly = 0600, Everybody = 0666;
constexpr std::size_t WriteBlock = std::size_t{256} * 1024;

[[noreturn]] void Fail(const std::string& action, const std::string& path, int error = errno) {
  throw Exception(FileErrorText(action, path, error));
}

/// The system would stop reading a path at a 0 byte, and so mean another file.
const char* SystemPath(const std::string& path) { return path.find('\0') == std::string::npos ? path.c_str() : ""; }

int Open(const std::string& path, int flags, unsigned permissions) {
  const int handle = open(SystemPath(path), flags | O_CLOEXEC, permissions);
  if (handle < 0) Fail(flags & O_CREAT ? "create file" : "open file", path);
  return handle;
}

std::optional<struct stat> Status(const std::string& path) {
  struct stat status {};
  return stat(SystemPath(path), &status) == 0 ? std::optional(status) : std::nullopt;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::string ExtractFileName(std::string_view path) { return std::string(path.substr(path.rfind('/') + 1)); }

std::string ExtractFilePath(std::string_view path) { return std::string(path.substr(0, path.rfind('/') + 1)); }

std::string ExtractFileExt(std::string_view path) {
  const auto name = ExtractFileName(path);
  return name.substr(std::min(name.rfind('.'), name.size()));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  return std::string(folder).append(folder.empty() || folder.ends_with('/') ? "" : "/").append(name);
}

std::int64_t GetFileSize(const std::string& path) {
  const auto status = Status(path);
  return status && S_ISREG(status->st_mode) ? status->st_size : -1;
}

int ReadError(const std::string& path) {
  const auto status = Status(path);
  if (!status) return errno;
  if (!S_ISREG(status->st_mode)) return S_ISDIR(status->st_mode) ? EISDIR : EINVAL;
  return access(SystemPath(path), R_OK) == 0 ? 0 : errno;
}

bool IsReadableFile(const std::string& path) { return ReadError(path) == 0; }

std::string FileErrorText(std::string_view action, const std::string& path, int error) {
  return std::string("Cannot ").append(action).append(" \"" + path + "\". ") + std::generic_category().message(error);
}

std::vector<std::string> FilesMatching(std::string_view mask) {
  const auto folder = ExtractFilePath(mask), wanted = ExtractFileName(mask);
  const auto pattern = wanted == "*.*" ? "*" : ReplaceAll(wanted, "[", "[[]");
  std::vector<std::string> paths;
  std::error_code error;
  for (fs::directory_iterator entry(folder.empty() ? "." : SystemPath(folder), error); entry != end(entry);
       entry.increment(error)) {
    const auto name = entry->path().filename().string();
    if (fnmatch(SystemPath(pattern), name.c_str(), FNM_CASEFOLD | FNM_NOESCAPE) == 0 && IsReadableFile(folder + name)) {
      paths.push_back(folder + name);
    }
  }
  std::ranges::sort(paths);
  return paths;
}

void ForceDirectories(const std::string& folder) {
  std::error_code error;
  if (!folder.empty()) fs::create_directories(SystemPath(folder), error);
  if (error) Fail("create folder", folder, error.value());
}

void TouchPrivateFile(const std::string& path) {
  if (!Status(path)) close(Open(path, O_WRONLY | O_CREAT, OwnerOnly));
}

bool AppendToPrivateFile(const std::string& path, std::string_view text) {
  const int handle = open(SystemPath(path), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, OwnerOnly);
  if (handle < 0) return false;
  const auto written = write(handle, text.data(), text.size());
  const int error = written < 0 ? errno : ENOSPC;
  close(handle);
  if (written != std::ssize(text)) Fail("write file", path, error);
  return true;
}

std::string ProgramName() { return program_invocation_short_name; }

std::string ConfigFolder() {
  const auto folder = Environment("XDG_CONFIG_HOME");
  return folder.starts_with('/') ? folder : JoinPath(Environment("HOME"), ".config");
}

std::string DocumentsFolder() {
  constexpr std::string_view Setting = "XDG_DOCUMENTS_DIR=\"";
  auto folder = JoinPath(Environment("HOME"), "Documents");
  std::ifstream settings(JoinPath(ConfigFolder(), "user-dirs.dirs"));
  for (std::string line; std::getline(settings, line);) {
    if (line.starts_with(Setting) && line.ends_with('"')) {
      line.pop_back();
      folder = ReplaceAll(line.erase(0, Setting.size()), "$HOME", Environment("HOME"));
    }
  }
  return Status(folder) ? folder : "";
}

std::string MimeTypeOfExtension(std::string_view extension) {
  static const auto types = [] {
    std::unordered_map<std::string, std::string> table;
    std::ifstream file("/etc/mime.types");
    for (std::string line, type, word; std::getline(file, line);) {
      std::istringstream words(line.substr(0, line.find('#')));
      for (words >> type; words >> word;) table.emplace('.' + LowerCase(word), type);
    }
    return table;
  }();
  const auto found = types.find(LowerCase(extension));
  return found == types.end() ? "" : found->second;
}

TFileStream::TFileStream(const std::string& FileName, TMode Mode)
    : TFileStream(FileName, Mode == TMode::Read ? O_RDONLY : O_RDWR | O_CREAT | O_TRUNC, Everybody) {}

TFileStream::TFileStream(std::string fileName, int flags, unsigned permissions)
    : FFileName(std::move(fileName)), FHandle(Open(FFileName, flags, permissions)) {}

TFileStream::TFileStream(std::string fileName, int handle) : FFileName(std::move(fileName)), FHandle(handle) {}

TFileStream::~TFileStream() { close(FHandle); }

std::size_t TFileStream::Read(std::span<char> Buffer) {
  const auto count = TEMP_FAILURE_RETRY(pread(FHandle, Buffer.data(), Buffer.size(), Position));
  if (count < 0) Fail("read file", FFileName);
  Position += count;
  return count;
}

void TFileStream::Write(std::string_view Bytes) {
  while (!Bytes.empty()) {
    const auto count = TEMP_FAILURE_RETRY(pwrite(FHandle, Bytes.data(), Bytes.size(), Position));
    if (count < 0) Fail("write file", FFileName);
    Position += count;
    Bytes.remove_prefix(count);
  }
}

std::int64_t TFileStream::Size() const { return lseek(FHandle, 0, SEEK_END); }

std::unique_ptr<TRegularFile> TRegularFile::Open(const std::string& path, int& Error) {
  // Reads of a regular file do not heed O_NONBLOCK, so the handle serves as it is.
  const int handle = open(SystemPath(path), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat status {};
  Error = handle < 0 || fstat(handle, &status) != 0 ? errno
          : S_ISREG(status.st_mode)                 ? 0
          : S_ISDIR(status.st_mode)                 ? EISDIR
                                                    : EINVAL;
  if (Error == 0) return std::unique_ptr<TRegularFile>(new TRegularFile(path, handle));
  if (handle >= 0) close(handle);
  return nullptr;
}

TRegularFile::TRegularFile(const std::string& path, int handle) : TFileStream(path, handle), FOpenedSize(Size()) {}

std::size_t TRegularFile::Read(std::span<char> Buffer) {
  const auto count = TFileStream::Read(Buffer);
  if (count == 0 && !Buffer.empty() && Position < FOpenedSize) FShrunk = true;
  return count;
}

namespace {

/// A partial file's name is that of its target between a dot and a dot, random digits and this.
constexpr std::string_view PartEnding = ".part";
constexpr std::size_t RandomBytesInPart = 8;

/// Where a target's partial files lie, and how their names begin.
std::pair<std::string, std::string> PartsOf(const std::string& target) {
  const auto folder = ExtractFilePath(target);
  return {folder.empty() ? "." : folder, '.' + ExtractFileName(target) + '.'};
}

}  // namespace

struct TReplacingFile::TPlan {
  TPlan(const std::string& target, TKind kind) : Target(target), Old(Status(target)) {
    std::error_code error;
    if (Old) Target = fs::canonical(target, error);  // a link stays a link
    if (error || !*SystemPath(target)) Fail("create file", target, error ? error.value() : ENOENT);
    // A device is written in place, and a folder refuses to be opened: a file must replace neither.
    if (Old && !S_ISREG(Old->st_mode)) {
      Written = Target;
      Handle = Open(Written, O_WRONLY, 0);
      return;
    }
    const auto [folder, prefix] = PartsOf(Target);
    Written = ExtractFilePath(Target) + prefix + Hex(RandomBytes(RandomBytesInPart)) + std::string(PartEnding);
    Permissions = kind == TKind::Private ? OwnerOnly : Old ? Old->st_mode & 0777 : Everybody;
    // Where the file system allows it, the file gets its name only when it is whole, so that a writer that is killed
    // leaves nothing behind. Naming it takes /proc.
    if (access("/proc/self/fd", X_OK) == 0) {
      Handle = open(SystemPath(folder), O_TMPFILE | O_WRONLY | O_CLOEXEC, Permissions);
      Unnamed = Handle >= 0;
    }
    if (!Unnamed) Handle = Open(Written, O_WRONLY | O_CREAT | O_EXCL, Permissions);
  }

  std::string Target, Written;
  std::optional<struct stat> Old;
  unsigned Permissions = 0;
  int Handle = -1;
  bool Unnamed = false;
};

/// Writes one block at a time while its caller goes on: the kernel writes it, and no thread of ours is started. Where
/// the kernel refuses io_uring, or a write through it, the caller writes the block itself.
class TReplacingFile::TWriter {
 public:
  /// What became of a started write.
  struct TEnd {
    /// The bytes that it wrote, or its negative errno.
    std::int64_t Written = 0;
    /// The errno of the wait for it, which failed: then the kernel may go on reading the block, and nothing is known
    /// of the file.
    int WaitFailure = 0;
  };

  TWriter() : FSetUp(io_uring_queue_init(1, &FRing, 0) == 0), FReady(FSetUp) {}
  TWriter(const TWriter&) = delete;
  TWriter& operator=(const TWriter&) = delete;
  ~TWriter() {
    if (FSetUp) io_uring_queue_exit(&FRing);
  }

  /// False when nothing was started, and the block is the caller's to write.
  bool Start(int handle, std::string_view block, std::int64_t offset) {
    if (!FReady) return false;
    io_uring_sqe* entry = io_uring_get_sqe(&FRing);
    io_uring_prep_write(entry, handle, block.data(), static_cast<unsigned>(block.size()), offset);
    // A write into the page cache would otherwise be done at once, on the way in, and hold the caller as long.
    entry->flags |= IOSQE_ASYNC;
    FReady = io_uring_submit(&FRing) == 1;
    return FReady;
  }

  /// Waits for the started write.
  TEnd Finish() {
    io_uring_cqe* done = nullptr;
    const auto wait = [&] { return io_uring_wait_cqe(&FRing, &done); };
    int error = 0;
    while ((error = BlockWaitHook ? BlockWaitHook(wait) : wait()) == -EINTR) {
    }
    if (error < 0) {
      FReady = false;  // a ring that lost track of a write takes no other
      return {.WaitFailure = -error};
    }
    const std::int64_t written = done->res;
    io_uring_cqe_seen(&FRing, done);
    return {.Written = written};
  }

 private:
  io_uring FRing{};
  const bool FSetUp;
  bool FReady;
};

namespace {

/// A block that the kernel may still be reading: it is neither written again nor freed while the process lives.
void KeepForGood(std::string&& block) {
  static std::mutex lock;
  static auto* const kept = new std::vector<std::string>;  // reachable, so that no leak checker counts it
  const std::scoped_lock hold(lock);
  kept->push_back(std::move(block));
}

}  // namespace

std::function<int(const std::function<int()>&)> BlockWaitHook;

TReplacingFile::TReplacingFile(const std::string& Target, TKind Kind) : TReplacingFile(TPlan(Target, Kind), Kind) {}

TReplacingFile::TReplacingFile(const TPlan& plan, TKind kind)
    : TFileStream(plan.Written, plan.Handle), FTarget(plan.Target), FKind(kind), FUnnamed(plan.Unnamed) {
  if (plan.Old && FFileName != FTarget) fchmod(FHandle, plan.Permissions);  // whatever the umask says
}

TReplacingFile::~TReplacingFile() {
  // The kernel must be done with the block before it goes.
  if (FInFlight && FWriter->Finish().WaitFailure) KeepForGood(std::move(FWriting));
  if (FFileName != FTarget && !FUnnamed) DeleteFile(FFileName);
}

void TReplacingFile::Append(std::string_view Bytes) {
  FPending += Bytes;
  if (FPending.size() < WriteBlock) return;
  Settle();
  // Every block is as long as the others and lies at a multiple of that length, so that a file of whole blocks leaves
  // none to Commit; what goes beyond the block waits for the next.
  std::swap(FPending, FWriting);
  FPending.assign(FWriting, WriteBlock);
  FWriting.resize(WriteBlock);
  if (!FWriter) FWriter = std::make_unique<TWriter>();
  FInFlight = FWriter->Start(FHandle, FWriting, Position);
  if (!FInFlight) Write(FWriting);
}

void TReplacingFile::Settle() {
  if (!std::exchange(FInFlight, false)) return;
  const auto end = FWriter->Finish();
  if (end.WaitFailure) {
    KeepForGood(std::move(FWriting));
    Fail("write file", FFileName, end.WaitFailure);
  }
  // What the kernel could not write is written here, so that a failure gives the system's reason as any write does.
  const auto written = std::max<std::int64_t>(end.Written, 0);
  Position += written;
  Write(std::string_view(FWriting).substr(static_cast<std::size_t>(written)));
}

void TReplacingFile::Commit() {
  Settle();
  Write(FPending);
  FPending.clear();
  if (FFileName == FTarget) return;
  if (FKind == TKind::Private && fsync(FHandle) != 0) Fail("create file", FTarget);
  if (FUnnamed) {
    const auto self = "/proc/self/fd/" + std::to_string(FHandle);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, SystemPath(FFileName), AT_SYMLINK_FOLLOW) != 0) {
      Fail("create file", FTarget);
    }
    FUnnamed = false;
  }
  if (rename(FFileName.c_str(), FTarget.c_str()) != 0) Fail("create file", FTarget);
  FFileName = FTarget;
}

void DeleteStaleParts(const std::string& Target) {
  std::error_code error;
  const auto target = Status(Target) ? fs::canonical(Target, error).string() : Target;
  const auto [folder, prefix] = PartsOf(target);
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const auto name = entry.path().filename().string();
    const auto random = std::string_view(name).substr(std::min(prefix.size(), name.size()));
    const auto digits = random.substr(0, 2 * RandomBytesInPart);
    if (name.starts_with(prefix) && random.size() == digits.size() + PartEnding.size() &&
        random.ends_with(PartEnding) &&
        std::ranges::all_of(digits, [](char c) { return IsDigit(c) || IsOneOf(c, "ABCDEF"); })) {
      fs::remove(entry.path(), error);
    }
  }
}

TFileLock::TFileLock(const std::string& path) {
  while (true) {
    FHandle = Open(path, O_RDWR | O_CREAT, OwnerOnly);
    struct stat locked {};
    if (TEMP_FAILURE_RETRY(flock(FHandle, LOCK_EX)) != 0 || fstat(FHandle, &locked) != 0) {
      const int error = errno;
      close(FHandle);
      Fail("lock file", path, error);
    }
    if (const auto named = Status(path); named && named->st_ino == locked.st_ino) return;
    close(FHandle);
  }
}

TFileLock::~TFileLock() { close(FHandle); }

std::string CreateTemporaryFile() {
  const auto folder = Environment("TMPDIR");
  auto path = JoinPath(folder.empty() ? "/tmp" : folder, "kalvern-" + Hex(RandomBytes(8)));
  close(Open(path, O_WRONLY | O_CREAT | O_EXCL, OwnerOnly));
  return path;
}

void DeleteFile(const std::string& path) { unlink(SystemPath(path)); }

}  // namespace kalvern
