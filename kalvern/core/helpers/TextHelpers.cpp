#include "kalvern/core/helpers/TextHelpers.h"

#include <algorithm>
#include <bit>

#include "kalvern/platform/classes/Strings.h"
#include "kalvern/platform/system/Crypto.h"
#include "kalvern/platform/system/PrivateFiles.h"

namespace kalvern {
namespace {

constexpr auto npos = std::string_view::npos;

bool IsPlain(char c) { return IsAlphanumeric(c) || IsOneOf(c, "-._"); }

/// A byte that starts no UTF-8 sequence stands for itself.
std::u16string ToUTF16(std::string_view text) {
  std::u16string units;
  while (!text.empty()) {
    char32_t code = static_cast<unsigned char>(text[0]);
    std::size_t length = std::countl_one(static_cast<unsigned char>(code));
    const auto follows = [](char c) { return (c & 0xC0) == 0x80; };
    if (length >= 2 && length <= 4 && length <= text.size() &&
        std::ranges::all_of(text.substr(1, length - 1), follows)) {
      code &= 0x7F >> length;
      for (const char c : text.substr(1, length - 1)) code = code << 6 | (c & 0x3F);
    } else {
      length = 1;
    }
    text.remove_prefix(length);
    if (code > 0xFFFF) units += static_cast<char16_t>(0xD7C0 + (code >> 10));
    units += static_cast<char16_t>(code > 0xFFFF ? 0xDC00 + (code & 0x3FF) : code);
  }
  return units;
}

std::string_view WithoutSchemeAndUser(std::string_view url) {
  if (const auto scheme = url.find("://"); scheme != npos) url.remove_prefix(scheme + 3);
  if (const auto slash = url.find('/'); slash != npos && url.find('@') < slash) url.remove_prefix(url.find('@') + 1);
  return url;
}

std::string EndedWith(char last, std::string_view s) {
  return std::string(s).append(s.empty() || s.ends_with(last) ? 0 : 1, last);
}

}  // namespace

std::string TTextHelpers::URLEncode(std::string_view Url) { return PercentEncode(Url, IsPlain); }

std::string TTextHelpers::URLEncodeSlash(std::string_view Url) {
  return PercentEncode(Url, [](char c) { return IsPlain(c) || c == '/'; });
}

std::string TTextHelpers::URLEncodeTilde(std::string_view Url) {
  std::string result;
  for (const char16_t unit : ToUTF16(Url)) {
    const auto high = static_cast<char>(unit >> 8), low = static_cast<char>(unit);
    if (high == 0 && (IsPlain(low) || low == '~')) {
      result += low;
    } else {
      result += '%' + Hex(std::string{high, low}).substr(unit > 0xFFF ? 0 : unit > 0xFF ? 1 : 2);
    }
  }
  return result;
}

std::string TTextHelpers::HTTPEncode(std::string_view AStr) {
  const auto keep = [](char c) { return IsPlain(c) || IsOneOf(c, "@!$'()* "); };
  return ReplaceAll(PercentEncode(AStr.substr(0, AStr.find('\0')), keep), " ", "+");
}

std::string TTextHelpers::SpaceEncode(std::string_view Url) { return ReplaceAll(Url, " ", "%20"); }

std::string TTextHelpers::FormatRFC2822(std::string_view AStr) {
  return ReplaceAll(ReplaceAll(AStr, "+", "-"), "/", "_");
}

std::string TTextHelpers::URLDecode(std::string_view Url) {
  auto bytes = PercentDecode(Url);
  return bytes.substr(0, bytes.find('\0'));
}

std::string TTextHelpers::Base64Encode(std::string_view Text) { return Base64(Text); }

std::string TTextHelpers::Base64Encode(std::span<const std::uint8_t> Bytes) {
  return Base64({reinterpret_cast<const char*>(Bytes.data()), Bytes.size()});
}

int TTextHelpers::StrToIntT(std::string_view s) { return TryStrTo<int>(s).value_or(0); }

std::uint64_t TTextHelpers::StrToInt64T(std::string_view s) { return TryStrTo<std::uint64_t>(s).value_or(0); }

std::string TTextHelpers::ExtractServer(std::string_view url) {
  url = WithoutSchemeAndUser(url);
  return std::string(url.substr(0, url.find('/')));
}

std::string TTextHelpers::RemoveServer(std::string_view url) {
  url = WithoutSchemeAndUser(url);
  return std::string(Contains(url, "/") ? url.substr(url.find('/')) : url);
}

std::string TTextHelpers::RemoveLeadingSlash(std::string_view s) {
  return std::string(s.substr(s.starts_with('/') ? 1 : 0));
}

std::string TTextHelpers::RemoveTrailingSlash(std::string_view s) {
  return std::string(s.substr(0, s.size() - (s.ends_with('/') ? 1 : 0)));
}

std::string TTextHelpers::AddSlash(std::string_view s) { return EndedWith('/', s); }

std::string TTextHelpers::AddBackSlash(std::string_view s) { return EndedWith('\\', s); }

std::string TTextHelpers::HTMLStrip(std::string_view s) {
  std::string broken;
  for (std::size_t i = 0; i < s.size();) {
    const bool isBreak = SameText(s.substr(i, 4), "<BR>") || SameText(s.substr(i, 4), "<HR>");
    broken += isBreak ? "\r\n" : s.substr(i, 1);
    i += isBreak ? 4 : 1;
  }
  std::string result;
  std::string_view rest = broken;
  for (auto open = rest.find('<'); rest.find('>', open) != npos; open = rest.find('<')) {
    result += rest.substr(0, open);
    rest.remove_prefix(rest.find('>', open) + 1);
  }
  result.append(rest);
  return result;
}

std::string TTextHelpers::GetMimeType(std::string_view FileName) {
  auto type = MimeTypeOfExtension(ExtractFileExt(FileName));
  return type.empty() ? "application/octet-stream" : type;
}

int VarPos(std::string_view Substring, std::string_view Text, int& Position) {
  return Position = Substring.empty() ? 0 : static_cast<int>(Text.find(Substring) + 1);
}

void Split(char Delimiter, std::string_view Text, TStrings& List) {
  TStringList pieces;
  for (const auto piece : Pieces(Text, Delimiter)) pieces.Add(piece);
  List = std::move(pieces);
}

TStringList FormFields(std::string_view Text) {
  TStringList fields;
  Split('&', Trim(Text), fields);
  return fields;
}

std::string Encode64(std::string_view Text) {
  const auto units = ToUTF16(Text);
  return Base64(std::string(units.begin(), units.end()));
}

std::string Decode64(std::string_view Text) {
  std::string bytes;
  std::size_t accumulator = 0, bits = 0;
  for (const char c : Text.substr(0, Text.find_first_not_of(Base64Alphabet))) {
    accumulator = accumulator << 6 | Base64Alphabet.find(c);
    bits += 6;
    if (bits >= 8) bytes += static_cast<char>(accumulator >> (bits -= 8));
  }
  return bytes;
}

void AddHeader(TCoreCloudHeaders& Headers, std::string Name, std::string Value) {
  Headers.push_back({std::move(Name), std::move(Value)});
}

}  // namespace kalvern
