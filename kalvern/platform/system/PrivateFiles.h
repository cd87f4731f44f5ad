#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kalvern/platform/system/Files.h"

// The library's own file work. A file that cannot be opened, read or written throws Exception with its name and the
// system's reason.
namespace kalvern {

/// The text behind the last "/", and the text up to and including it.
std::string ExtractFileName(std::string_view path);
std::string ExtractFilePath(std::string_view path);
/// The file name's last "." and what follows it; empty when it has none.
std::string ExtractFileExt(std::string_view path);

/// The size in bytes; -1 when there is no such file.
std::int64_t GetFileSize(const std::string& path);
/// 0 for a regular file that this process may read; otherwise the system's number for why not, which is EISDIR for a
/// folder and EINVAL for another kind of file.
int ReadError(const std::string& path);
/// True for a regular file that this process may read.
bool IsReadableFile(const std::string& path);
/// The text with which the library's file work fails: "Cannot <action> "<path>". " and the system's words on `error`.
std::string FileErrorText(std::string_view action, const std::string& path, int error);
/// The sorted paths of the readable files that a mask such as "photos/*.jpg" names; none when its folder is missing.
/// "*" and "?" are wildcards in the name alone, letter case is ignored, and "*.*" also takes names without a dot.
std::vector<std::string> FilesMatching(std::string_view mask);
/// Creates the folder and its missing parents.
void ForceDirectories(const std::string& folder);
/// Creates the file, for its owner's eyes only, unless it exists.
void TouchPrivateFile(const std::string& path);
/// Appends in one write to a file that is created for its owner's eyes only. False when it cannot be opened.
bool AppendToPrivateFile(const std::string& path, std::string_view text);
/// The name of the running program's file.
std::string ProgramName();

/// The user's configuration folder, and documents folder (empty when there is none), by the XDG rules.
std::string ConfigFolder();
std::string DocumentsFolder();
/// The system's content type for an extension with its dot; empty when it knows none.
std::string MimeTypeOfExtension(std::string_view extension);

/// A regular file, opened for reading once and read through that handle alone, so that what its path names later can
/// neither hold the reads nor take the file's place.
class TRegularFile : public TFileStream {
 public:
  /// Never waits on what the path names (opening a FIFO without a writer would wait for one for ever): the kind is
  /// that of the file opened. nullptr when it is no regular file that this process may read, and `Error` the system's
  /// number for why, as ReadError gives it.
  static std::unique_ptr<TRegularFile> Open(const std::string& path, int& Error);

  std::size_t Read(std::span<char> Buffer) override;
  /// Whether a read ended before the size that the file had when it was opened: it shrank meanwhile.
  bool Shrunk() const { return FShrunk; }

 private:
  TRegularFile(const std::string& path, int handle);

  std::int64_t FOpenedSize;
  bool FShrunk = false;
};

/// A file that appears whole or not at all: it is written beside its target and takes the target's place on Commit.
/// Destroyed before that, it leaves nothing behind and the target as it was. Where the file system allows it, it has
/// no name until Commit, so that not even a process that is killed leaves a partial file.
///
/// Appended bytes are written in large blocks, each while the caller goes on to gather the next; what does not fill a
/// block is written at Commit. A failed write throws from the Append or Commit that follows it.
class TReplacingFile : private TFileStream {
 public:
  /// A private file is for its owner's eyes only and is on the disk before it takes the target's place. Any other
  /// keeps the permissions of the file that it replaces.
  enum class TKind { Ordinary, Private };

  explicit TReplacingFile(const std::string& Target, TKind Kind = TKind::Ordinary);
  ~TReplacingFile() override;

  void Append(std::string_view Bytes);
  void Commit();

 private:
  struct TPlan;
  class TWriter;
  TReplacingFile(const TPlan& plan, TKind kind);
  /// Waits for the block that is being written, and throws what kept it from the file.
  void Settle();

  std::string FTarget, FPending, FWriting;
  TKind FKind;
  /// The file has no name yet: it goes with its handle.
  bool FUnnamed;
  std::unique_ptr<TWriter> FWriter;
  bool FInFlight = false;
};

/// For tests alone: stands between the writer of a TReplacingFile and each of its waits for the kernel's report on a
/// block. It is given the wait, which gives 0 or a negative errno, and gives what the writer takes for the outcome.
extern std::function<int(const std::function<int()>& wait)> BlockWaitHook;

/// Deletes the partial files that writers of `Target` which were killed left behind beside it. Only for the holder of
/// the target's TFileLock, for nothing tells them from the files of writers still at work.
void DeleteStaleParts(const std::string& Target);

/// Keeps every other thread and process that locks the same path waiting. Creates the file when it is missing, and
/// stays valid when the holder before it replaced the file.
class TFileLock {
 public:
  explicit TFileLock(const std::string& path);
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;
  ~TFileLock();

 private:
  int FHandle = -1;
};

}  // namespace kalvern
