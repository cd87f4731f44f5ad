#include "kalvern/core/transport/Masking.h"

#include <algorithm>

#include "kalvern/platform/classes/Strings.h"

namespace kalvern {
namespace {

constexpr auto npos = std::string_view::npos;

/// The names whose values are secrets. They are compared without regard to case and to "_", so that "accessToken" and
/// "ACCESS_TOKEN" are "access_token" too.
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
                                      "api_key",
                                      "oauth_signature",
                                      "oauth_verifier",
                                      "id_token",
                                      "token",
                                      "prYvtoken",
                                      "authentication_token",
                                      "session_token",
                                      "password",
                                      "PWD",
                                      "SIGNATURE",
                                      "ACCT",
                                      "CVV2"};

/// No masked name is longer, so no form looks further back for one.
constexpr std::size_t LongestName = 32;

bool IsNameCharacter(char c) { return IsAlphanumeric(c) || c == '_'; }

bool SameName(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  for (;; ++i, ++j) {
    while (i < a.size() && a[i] == '_') ++i;
    while (j < b.size() && b[j] == '_') ++j;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (!SameText(a.substr(i, 1), b.substr(j, 1))) return false;
  }
}

bool IsMasked(std::string_view name) {
  return !name.empty() && name.size() <= LongestName &&
         std::ranges::any_of(Names, [&](std::string_view masked) { return SameName(masked, name); });
}

/// "code" is masked as a field only: as a JSON member or an XML element it is mostly a status.
bool IsMaskedBeyondFields(std::string_view name) { return IsMasked(name) && !SameText(name, "code"); }

struct TSpan {
  std::size_t Start = npos, End = npos;
};

/// Where the name that ends at `end` starts.
std::size_t NameStart(std::string_view text, std::size_t end) {
  auto start = end;
  while (start > 0 && end - start <= LongestName && IsNameCharacter(text[start - 1])) --start;
  return start;
}

/// Where the name of the field whose "=" (or "%3D") stands at `at` starts. The digits of an encoded character before
/// it, such as "%26" or "\u0026", are not part of it.
std::size_t FieldNameStart(std::string_view text, std::size_t at) {
  auto start = NameStart(text, at);
  if (start >= 1 && text[start - 1] == '%' && at - start >= 2) start += 2;
  if (start >= 1 && text[start - 1] == '\\' && at - start >= 5 && SameText(text.substr(start, 1), "u")) start += 5;
  return start;
}

/// Whether a field's name may follow `before`: the start of a query, a fragment or a form, a blank, a line, or, inside
/// an answer, an address's "&" written as &amp; or \u0026.
bool OpensField(std::string_view text, std::size_t start) {
  if (start == 0) return true;
  if (IsOneOf(text[start - 1], "?&#; :\"'\r\n,")) return true;
  for (const std::string_view opening : {"%3F", "%26", "%23", "\\u0026"}) {
    if (start >= opening.size() && SameText(text.substr(start - opening.size(), opening.size()), opening)) return true;
  }
  return false;
}

/// name=value in a query, a fragment or a form, and name="value" in a header.
TSpan Field(std::string_view text, std::size_t at) {
  if (text[at] != '=') return {};
  const auto start = FieldNameStart(text, at);
  if (!OpensField(text, start) || !IsMasked(text.substr(start, at - start))) return {};
  if (at + 1 < text.size() && text[at + 1] == '"') {
    return {at + 2, std::min(text.find('"', at + 2), text.size())};
  }
  return {at + 1, std::min(text.find_first_of("& \"\r\n", at), text.size())};
}

/// name%3Dvalue: a field of an address that is itself the value of a field.
TSpan EncodedField(std::string_view text, std::size_t at) {
  if (text[at] != '%' || !SameText(text.substr(at, 3), "%3D")) return {};
  const auto start = FieldNameStart(text, at);
  if (!OpensField(text, start) || !IsMasked(text.substr(start, at - start))) return {};
  const auto end = std::min(text.find_first_of("& \"\r\n", at), text.size());
  for (auto i = at + 3; i + 3 <= end; ++i) {
    if (text[i] == '%' && SameText(text.substr(i, 3), "%26")) return {at + 3, i};
  }
  return {at + 3, end};
}

/// "name": "value" in JSON, also when that JSON is itself inside a JSON string: \"name\":\"value\".
TSpan Member(std::string_view text, std::size_t at) {
  if (text[at] != ':' || at == 0) return {};
  const auto close = text.find_last_not_of(" \t", at - 1);
  if (close == npos || close == 0 || text[close] != '"') return {};
  const bool escaped = text[close - 1] == '\\';
  const auto nameEnd = escaped ? close - 1 : close;
  const auto start = NameStart(text, nameEnd);
  if (start == 0 || text[start - 1] != '"' || (escaped && (start < 2 || text[start - 2] != '\\'))) return {};
  if (!IsMaskedBeyondFields(text.substr(start, nameEnd - start))) return {};
  const auto quote = text.find_first_not_of(" \t\r\n", at + 1);
  if (quote == npos) return {};
  if (escaped) {
    if (text.substr(quote, 2) != "\\\"") return {};
    const auto end = text.find('"', quote + 2);
    return {quote + 2, end == npos ? text.size() : end - 1};
  }
  if (text[quote] != '"') return {};
  auto end = quote + 1;
  while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
  return {quote + 1, std::min(end, text.size())};
}

/// <name>value</name> in XML, with or without a namespace prefix.
TSpan Element(std::string_view text, std::size_t at) {
  if (text[at] != '<') return {};
  auto end = at + 1;
  while (end < text.size() && end - at <= 2 * LongestName && (IsNameCharacter(text[end]) || text[end] == ':')) ++end;
  auto name = text.substr(at + 1, end - at - 1);
  if (const auto colon = name.rfind(':'); colon != npos) name.remove_prefix(colon + 1);
  if (end >= text.size() || text[end] != '>' || !IsMaskedBeyondFields(name)) return {};
  return {end + 1, std::min(text.find('<', end), text.size())};
}

/// The credentials of an Authorization header, wherever it is echoed: "Bearer value", "Basic value".
TSpan SchemeCredentials(std::string_view text, std::size_t at) {
  if ((text[at] != 'B' && text[at] != 'b') || (at > 0 && IsNameCharacter(text[at - 1]))) return {};
  for (const std::string_view scheme : {"Bearer ", "Basic "}) {
    if (!SameText(text.substr(at, scheme.size()), scheme)) continue;
    const auto start = at + scheme.size();
    const auto end = std::min(text.find_first_of(" \t\"',;\\\r\n", start), text.size());
    if (end > start) return {start, end};
  }
  return {};
}

/// Each form in which a secret may stand.
constexpr TSpan (*Forms[])(std::string_view, std::size_t) = {Field, EncodedField, Member, Element, SchemeCredentials};

}  // namespace

std::string MaskCredentials(std::string_view text) {
  std::string result;
  std::size_t copied = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    TSpan value;
    for (const auto form : Forms) {
      if (value = form(text, at); value.Start != npos) break;
    }
    if (value.Start == npos) continue;
    result.append(text.substr(copied, value.Start - copied)).append("***");
    copied = value.End;
    at = std::max(at, value.End == 0 ? 0 : value.End - 1);
  }
  return result.append(text.substr(copied));
}

}  // namespace kalvern
