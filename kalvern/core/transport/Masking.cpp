#include "kalvern/core/transport/Masking.h"

#include <algorithm>

#include "kalvern/platform/classes/Strings.h"

namespace kalvern {
namespace {

constexpr auto npos = std::string_view::npos;

constexpr std::string_view Names[] = {"access_token",
                                      "oauth2_access_token",
                                      "oauth_token",
                                      "oauth_token_secret",
                                      "refresh_token",
                                      "client_secret",
                                      "secret",
                                      "code",
                                      "auth",
                                      "readToken",
                                      "key",
                                      "oauth_signature",
                                      "oauth_verifier",
                                      "id_token",
                                      "token",
                                      "prYvtoken"};

bool IsNameCharacter(char c) { return IsAlphanumeric(c) || c == '_'; }

bool IsMasked(std::string_view name) {
  return std::ranges::any_of(Names, [&](std::string_view masked) { return SameText(masked, name); });
}

struct TSpan {
  std::size_t Start = npos, End = npos;
};

/// The value of the field whose "=" stands at `at`, if its name is masked.
TSpan FieldValue(std::string_view text, std::size_t at) {
  auto start = at;
  while (start > 0 && IsNameCharacter(text[start - 1])) --start;
  auto name = text.substr(start, at - start);
  const char before = start > 0 ? text[start - 1] : ' ';
  // Inside an answer an address may stand in JSON or in XML, with its "&" as \u0026 or as &amp;.
  if (before == '\\' && name.starts_with("u0026")) {
    name.remove_prefix(5);
  } else if (!IsOneOf(before, "?& :;\"\r\n")) {
    return {};
  }
  if (!IsMasked(name)) return {};
  return {at + 1, std::min(text.find_first_of("& \"\r\n", at), text.size())};
}

/// The string of the JSON member whose ":" stands at `at`, if its name is masked.
TSpan MemberValue(std::string_view text, std::size_t at) {
  const auto close = at == 0 ? npos : text.find_last_not_of(' ', at - 1);
  if (close == npos || close == 0 || text[close] != '"') return {};
  const auto open = text.rfind('"', close - 1);
  const auto name = open == npos ? "" : text.substr(open + 1, close - open - 1);
  const auto quote = text.find_first_not_of(" \t\r\n", at + 1);
  if (!IsMasked(name) || SameText(name, "code") || quote == npos || text[quote] != '"') return {};
  auto end = quote + 1;
  while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
  return {quote + 1, std::min(end, text.size())};
}

}  // namespace

std::string MaskCredentials(std::string_view text) {
  std::string result;
  std::size_t copied = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto value = text[at] == '=' ? FieldValue(text, at) : text[at] == ':' ? MemberValue(text, at) : TSpan();
    if (value.Start == npos) continue;
    result.append(text.substr(copied, value.Start - copied)).append("***");
    at = copied = value.End;
  }
  return result.append(text.substr(copied));
}

}  // namespace kalvern
