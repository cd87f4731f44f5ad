#include "kalvern/core/wire/Multipart.h"

#include <algorithm>

#include "kalvern/core/wire/FramedStream.h"
#include "kalvern/platform/system/PrivateFiles.h"

namespace kalvern {
namespace {

/// Whether a line of `text`, other than the first, starts with `delimiter`. Some parsers take a lone CR or LF for a
/// line end.
bool StartsLine(std::string_view text, std::string_view delimiter) {
  for (auto at = text.find(delimiter, 1); at != std::string_view::npos; at = text.find(delimiter, at + 1)) {
    if (IsOneOf(text[at - 1], "\r\n")) return true;
  }
  return false;
}

std::string Delimiter(std::string_view boundary = MultipartBoundary) { return std::string("--").append(boundary); }

}  // namespace

TMultipart& TMultipart::Field(std::string_view Name, std::string_view Value, std::string_view ContentType) {
  AddHeader(TPartHeader("Content-Disposition: form-data; name=\"{}\"\r\n", Name), ContentType);
  AddContent(Value);
  return *this;
}

TMultipart& TMultipart::File(std::string_view Name, std::string_view FileName, std::string_view ContentType) {
  AddHeader(
      TPartHeader("Content-Disposition: form-data; name=\"{}\"; filename=\"{}\"\r\n", Name, ExtractFileName(FileName)),
      ContentType);
  return *this;
}

TMultipart TMultipart::Related(std::string_view MetadataType, std::string_view Metadata, std::string_view MediaType) {
  TMultipart parts;
  parts.AddContent("\r\nMedia multipart posting");
  parts.AddHeader({}, MetadataType);
  parts.AddContent(Metadata);
  parts.AddHeader({}, MediaType);
  return parts;
}

void TMultipart::AddHeader(TPartHeader lines, std::string_view contentType) {
  FText += lines.AddIf(!contentType.empty(), "Content-Type: {}\r\n", contentType).Add("\r\n").Text();
}

void TMultipart::AddContent(std::string_view content) {
  FHoldsDelimiter = FHoldsDelimiter || content.starts_with(Delimiter()) || StartsLine(content, Delimiter());
  FText.append(content).append("\r\n").append(Delimiter()).append("\r\n");
}

TFramedStream::TFramedStream(std::string Opening, TStream& Content, std::string Closing, std::string_view Boundary)
    : FOpening(std::move(Opening)),
      FClosing(std::move(Closing)),
      FDelimiter(Delimiter(Boundary)),
      FContent(Content),
      FContentStart(Content.Position),
      FContentSize(std::max<std::int64_t>(Content.Size() - Content.Position, 0)) {}

std::size_t TFramedStream::Read(std::span<char> Buffer) {
  const auto offset = Position - std::ssize(FOpening);
  std::size_t count = 0;
  if (offset < 0) {
    count = FOpening.copy(Buffer.data(), Buffer.size(), Position);
  } else if (offset < FContentSize) {
    count = ReadContent(Buffer.first(std::min(std::ssize(Buffer), FContentSize - offset)), offset);
  } else if (Position < Size()) {
    count = FClosing.copy(Buffer.data(), Buffer.size(), offset - FContentSize);
  }
  Position += static_cast<std::int64_t>(count);
  return count;
}

std::size_t TFramedStream::ReadContent(std::span<char> buffer, std::int64_t offset) {
  if (offset == 0) FTail = "\n";
  FContent.Position = FContentStart + offset;
  const std::string_view bytes(buffer.data(), FContent.Read(buffer));
  const auto reach = FDelimiter.size();
  FTail += bytes.substr(0, reach);
  if (StartsLine(FTail, FDelimiter) || StartsLine(bytes, FDelimiter)) return 0;
  if (bytes.size() > reach) FTail = bytes.substr(bytes.size() - reach);
  FTail.erase(0, FTail.size() - std::min(FTail.size(), reach));
  return bytes.size();
}

void TFramedStream::Write(std::string_view /*Bytes*/) { throw Exception("The stream is for reading only"); }

}  // namespace kalvern
