#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kalvern {

/// Bytes with a position.
class TStream {
 public:
  virtual ~TStream() = default;

  /// Reads from the position on and gives the count; 0 means the end.
  virtual std::size_t Read(std::span<char> Buffer) = 0;
  /// Writes all the bytes at the position, or throws.
  virtual void Write(std::string_view Bytes) = 0;
  virtual std::int64_t Size() const = 0;

  std::int64_t Position = 0;

  /// Everything from position 0 on; leaves the position at the end.
  std::string ReadAll();
};

/// A stream over a text in memory.
class TMemoryStream : public TStream {
 public:
  explicit TMemoryStream(std::string AData = {}) : Data(std::move(AData)) {}

  std::string Data;

  std::size_t Read(std::span<char> Buffer) override;
  void Write(std::string_view Bytes) override;
  std::int64_t Size() const override { return std::ssize(Data); }
};

}  // namespace kalvern
