#pragma once

#include <string>
#include <string_view>

#include "kalvern/core/wire/WireText.h"

namespace kalvern {

inline constexpr std::string_view MultipartBoundary = "AaB03x";

/// What a multipart upload sends before its file: any fields, and last the header of the file's part.
class TMultipart {
 public:
  /// A form field; the content type is written when one is given.
  TMultipart& Field(std::string_view Name, std::string_view Value, std::string_view ContentType = {});
  /// The header of the form's file, which is named as `FileName` without its folder.
  TMultipart& File(std::string_view Name, std::string_view FileName,
                   std::string_view ContentType = "application/octet-stream");
  /// For multipart/related: the preamble, a part with the metadata, and the header of the media part.
  static TMultipart Related(std::string_view MetadataType, std::string_view Metadata, std::string_view MediaType);

  const std::string& Text() const { return FText; }
  /// A value holds the delimiter, so the service would cut it or see more parts. Such an upload is not sent.
  bool HoldsDelimiter() const { return FHoldsDelimiter; }

 private:
  void AddHeader(TPartHeader lines, std::string_view contentType);
  void AddContent(std::string_view content);

  std::string FText;
  bool FHoldsDelimiter = false;
};

}  // namespace kalvern
