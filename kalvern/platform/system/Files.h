#pragma once

#include <string>
#include <string_view>

#include "kalvern/platform/classes/Streams.h"

// A file that cannot be opened, read or written throws Exception with its name and the system's reason.
namespace kalvern {

/// `name` inside `folder`; `name` alone when `folder` is empty.
std::string JoinPath(std::string_view folder, std::string_view name);

/// A stream over a file.
class TFileStream : public TStream {
 public:
  enum class TMode { Read, Create };

  explicit TFileStream(const std::string& FileName, TMode Mode = TMode::Read);
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;
  ~TFileStream() override;

  std::size_t Read(std::span<char> Buffer) override;
  void Write(std::string_view Bytes) override;
  std::int64_t Size() const override;

 protected:
  TFileStream(std::string fileName, int flags, unsigned permissions);
  /// Takes over an open handle.
  TFileStream(std::string fileName, int handle);

  std::string FFileName;
  int FHandle;
};

/// Creates an empty file with a new name, for its owner's eyes only, in the temporary folder; gives its path.
std::string CreateTemporaryFile();
/// Removes the file when it exists.
void DeleteFile(const std::string& path);

}  // namespace kalvern
