#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kalvern/platform/classes/Streams.h"

// The body of a streamed multipart upload. Multipart.cpp implements it: it keeps the delimiter rules of TMultipart.
namespace kalvern {

/// Reads as an opening text, what `Content` holds from its present position on, and a closing text, without holding
/// the content in memory. It ends early, which cancels an upload, at content that holds the boundary's delimiter.
class TFramedStream : public TStream {
 public:
  TFramedStream(std::string Opening, TStream& Content, std::string Closing, std::string_view Boundary);

  std::size_t Read(std::span<char> Buffer) override;
  /// Throws: the stream is for reading.
  void Write(std::string_view Bytes) override;
  std::int64_t Size() const override { return std::ssize(FOpening) + FContentSize + std::ssize(FClosing); }

 private:
  std::size_t ReadContent(std::span<char> buffer, std::int64_t offset);

  std::string FOpening, FClosing, FDelimiter;
  TStream& FContent;
  std::int64_t FContentStart, FContentSize;
  /// The last bytes read, for a delimiter that lies across two reads.
  std::string FTail;
};

}  // namespace kalvern
