#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kalvern/platform/classes/StringList.h"
#include "kalvern/platform/system/Http.h"

namespace kalvern {

/// Encoders and small text operations. None of them fails; hexadecimal digits are written in upper case.
struct TTextHelpers {
  /// Percent-encodes every byte but letters, digits and "-._".
  static std::string URLEncode(std::string_view Url);
  static std::string URLEncodeRFC3986(std::string_view URL) { return URLEncode(URL); }
  static std::string URLEncodeRFC2822(std::string_view URL) { return URLEncode(URL); }
  /// Percent-encodes every byte but letters, digits and "-._/".
  static std::string URLEncodeSlash(std::string_view Url);
  /// Percent-encodes every character but letters, digits and "-._~", each UTF-16 code unit as one escape of two to
  /// four digits.
  static std::string URLEncodeTilde(std::string_view Url);
  /// Form encoding, up to the first 0 byte: a blank becomes "+".
  static std::string HTTPEncode(std::string_view AStr);
  /// Only blanks are encoded.
  static std::string SpaceEncode(std::string_view Url);
  /// Turns Base64 into its URL-safe alphabet.
  static std::string FormatRFC2822(std::string_view AStr);
  /// Resolves escapes, up to the first 0 byte. A malformed escape is dropped, and "+" stays.
  static std::string URLDecode(std::string_view Url);

  /// Texts are UTF-8 already.
  static std::string BrivekUTF8Encode(std::string_view AString) { return std::string(AString); }
  static std::string Base64Encode(std::string_view Text);
  static std::string Base64Encode(std::span<const std::uint8_t> Bytes);

  /// 0 unless the whole text is a number that fits.
  static int StrToIntT(std::string_view s);
  static std::uint64_t StrToInt64T(std::string_view s);

  /// The host of an address, with its port; and what follows the host.
  static std::string ExtractServer(std::string_view url);
  static std::string RemoveServer(std::string_view url);

  /// Each removes or adds one character at most; the empty text stays empty.
  static std::string RemoveLeadingSlash(std::string_view s);
  static std::string RemoveTrailingSlash(std::string_view s);
  static std::string AddSlash(std::string_view s);
  static std::string AddBackSlash(std::string_view s);

  /// Removes tags; <BR> and <HR> become CR LF.
  static std::string HTMLStrip(std::string_view s);
  /// The content type by the file's extension, or "application/octet-stream".
  static std::string GetMimeType(std::string_view FileName);
};

/// The position of `Substring` in `Text`, counted from 1, or 0; also stored in `Position`.
int VarPos(std::string_view Substring, std::string_view Text, int& Position);
/// Replaces the lines of `List` by the pieces of `Text`, empty ones included.
void Split(char Delimiter, std::string_view Text, TStrings& List);
/// The name=value lines of a form-encoded text, with the values as they stand in it.
TStringList FormFields(std::string_view Text);
/// Base64 of the low byte of each UTF-16 code unit.
std::string Encode64(std::string_view Text);
/// Decodes Base64 up to the first character outside its alphabet.
std::string Decode64(std::string_view Text);
void AddHeader(TCoreCloudHeaders& Headers, std::string Name, std::string Value);

inline constexpr std::string_view Base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace kalvern
