#include "kalvern/platform/classes/Streams.h"

#include <array>

namespace kalvern {

std::string TStream::ReadAll() {
  std::string all;
  std::array<char, 16384> buffer{};
  Position = 0;
  while (const auto count = Read(buffer)) all.append(buffer.data(), count);
  return all;
}

std::size_t TMemoryStream::Read(std::span<char> Buffer) {
  const auto count = Position < Size() ? Data.copy(Buffer.data(), Buffer.size(), Position) : 0;
  Position += static_cast<std::int64_t>(count);
  return count;
}

void TMemoryStream::Write(std::string_view Bytes) {
  if (Position > Size()) Data.resize(Position);
  Data.replace(Position, Bytes.size(), Bytes);
  Position += std::ssize(Bytes);
}

}  // namespace kalvern
