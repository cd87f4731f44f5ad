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
                                      "CVV2",
                                      "tempauth",
                                      "authkey"};

/// No masked name is longer, so no form looks further back for one.
constexpr std::size_t LongestName = 32;

bool IsNameCharacter(char c) { return IsAlphanumeric(c) || c == '_'; }

/// The letter in lower case: names are ASCII, and this runs for every "=", ":" and "<" of a logged answer.
constexpr char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  for (;; ++i, ++j) {
    while (i < a.size() && a[i] == '_') ++i;
    while (j < b.size() && b[j] == '_') ++j;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (Folded(a[i]) != Folded(b[j])) return false;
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

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

/// Where the name of the field whose "=" (or "%3D") stands at `at` starts. The digits of an encoded character before
/// it, such as "%26" or "\u0026", and the letter of a JSON string's "\n", "\r" or "\t" are not part of it.
std::size_t FieldNameStart(std::string_view text, std::size_t at) {
  auto start = NameStart(text, at);
  if (start >= 1 && text[start - 1] == '%' && at - start >= 2) start += 2;
  if (start >= 1 && text[start - 1] == '\\' && at - start >= 5 && SameText(text.substr(start, 1), "u")) start += 5;
  if (start >= 1 && text[start - 1] == '\\' && at - start >= 2 && IsOneOf(text[start], "nrt") &&
      IsMasked(text.substr(start + 1, at - start - 1))) {
    ++start;
  }
  return start;
}

/// Whether a field's name may follow `before`: the start of a query, a fragment or a form, a blank, a line, a
/// parenthesis, or, inside an answer, an address's "&" written as &amp; or \u0026, or a line that a JSON string holds.
bool OpensField(std::string_view text, std::size_t start) {
  if (start == 0) return true;
  if (IsOneOf(text[start - 1], "?&#; \t:\"'\r\n,(")) return true;
  for (const std::string_view opening : {"%3F", "%26", "%23", "\\u0026", "\\n", "\\r", "\\t"}) {
    if (start >= opening.size() && SameText(text.substr(start - opening.size(), opening.size()), opening)) return true;
  }
  return false;
}

/// The value inside the quotes that open at `open`: '"', "'" or, inside a JSON string, '\"'. No quoted value spans
/// lines, so an unclosed one ends with its line.
TSpan Quoted(std::string_view text, std::size_t open) {
  const bool escaped = text[open] == '\\';
  const char quote = text[open + escaped];
  const auto start = open + 1 + escaped;
  auto end = start;
  while (end < text.size() && text[end] != quote && text[end] != '\r' && text[end] != '\n') {
    end += text[end] == '\\' && !escaped ? 2 : 1;
  }
  end = std::min(end, text.size());
  if (escaped && end < text.size() && text[end] == quote) --end;
  return end > start ? TSpan{start, end} : TSpan{};
}

bool OpensQuotes(std::string_view text, std::size_t at) {
  return at < text.size() && (text[at] == '"' || text[at] == '\'' || text.substr(at, 2) == "\\\"");
}

/// Where an unquoted value ends: at "&", a blank, a double quote, a line end, the "<" of the markup around it, the
/// escape of a JSON string that holds it ("\/" aside, which stands for a slash), or a ")" that closes its field.
std::size_t BareEnd(std::string_view text, std::size_t start, bool parenthesized) {
  auto end = start;
  for (; end < text.size(); ++end) {
    const char c = text[end];
    if (IsOneOf(c, "& \t\"\r\n<") || (c == ')' && parenthesized)) break;
    if (c == '\\' && (end + 1 == text.size() || text[end + 1] != '/')) break;
    if (c == '\\') ++end;
  }
  return std::min(end, text.size());
}

/// name=value in a query, a fragment or a form, name="value" in a header, also with blanks around the "=".
TSpan Field(std::string_view text, std::size_t at) {
  if (text[at] != '=') return {};
  auto nameEnd = at;
  while (nameEnd > 0 && IsBlank(text[nameEnd - 1])) --nameEnd;
  const auto start = FieldNameStart(text, nameEnd);
  if (!OpensField(text, start) || !IsMasked(text.substr(start, nameEnd - start))) return {};
  auto value = at + 1;
  while (value < text.size() && IsBlank(text[value])) ++value;
  const bool parenthesized = start > 0 && text[start - 1] == '(';
  if (value < text.size() && text[value] == '\'') {
    // An address leaves an apostrophe as it is, so a value is in single quotes only where they close it.
    const auto close = text.find_first_of("'\r\n", value + 1);
    if (close != npos && text[close] == '\'' && BareEnd(text, close + 1, parenthesized) == close + 1) {
      return close > value + 1 ? TSpan{value + 1, close} : TSpan{};
    }
  } else if (OpensQuotes(text, value)) {
    return Quoted(text, value);
  }
  const auto end = BareEnd(text, value, parenthesized);
  return end > value ? TSpan{value, end} : TSpan{};
}

/// name%3Dvalue: a field of an address that is itself the value of a field.
TSpan EncodedField(std::string_view text, std::size_t at) {
  if (text[at] != '%' || !SameText(text.substr(at, 3), "%3D")) return {};
  const auto start = FieldNameStart(text, at);
  if (!OpensField(text, start) || !IsMasked(text.substr(start, at - start))) return {};
  auto end = BareEnd(text, at + 3, false);
  for (auto i = at + 3; i + 3 <= end; ++i) {
    if (text[i] == '%' && SameText(text.substr(i, 3), "%26")) {
      end = i;
      break;
    }
  }
  return end > at + 3 ? TSpan{at + 3, end} : TSpan{};
}

/// The credentials of an authorization value that starts at `at`, perhaps in quotes: "Bearer value", "Basic value",
/// "OAuth value". Only the characters that credentials are made of count, so that what follows them stays.
TSpan SchemeCredentials(std::string_view text, std::size_t at) {
  if (at < text.size() && text[at] == '\\') ++at;
  if (at < text.size() && (text[at] == '"' || text[at] == '\'')) ++at;
  for (const std::string_view scheme : {"Bearer", "Basic", "OAuth"}) {
    if (!SameText(text.substr(at, scheme.size()), scheme)) continue;
    auto start = at + scheme.size(), end = start;
    while (end < text.size() && IsBlank(text[end])) ++end;
    if (end == start) return {};
    start = end;
    while (end < text.size() && (IsAlphanumeric(text[end]) || IsOneOf(text[end], "-._~+/"))) ++end;
    const auto padding = end;
    while (end < text.size() && text[end] == '=') ++end;
    if (end == start || (end < text.size() && (IsAlphanumeric(text[end]) || IsOneOf(text[end], "-._~+/")))) return {};
    // OAuth 1.0a sends parameters, name="value", whose secrets the field form finds.
    if (scheme == "OAuth" && end > padding && end < text.size() && IsOneOf(text[end], "\"\\")) return {};
    return {start, end};
  }
  return {};
}

bool IsAuthorization(std::string_view name) { return SameName(name, "Authorization"); }

/// Authorization: credentials, as a header, also Proxy-Authorization.
TSpan Header(std::string_view text, std::size_t at) {
  if (text[at] != ':' || !IsAuthorization(text.substr(NameStart(text, at), at - NameStart(text, at)))) return {};
  auto value = at + 1;
  while (value < text.size() && IsBlank(text[value])) ++value;
  return SchemeCredentials(text, value);
}

/// "name": "value" in JSON, in single quotes too, with blanks and line breaks around the colon, also when that JSON is
/// itself inside a JSON string: \"name\":\"value\". The value of "Authorization" is masked as credentials.
TSpan Member(std::string_view text, std::size_t at) {
  if (text[at] != ':' || at == 0) return {};
  const auto close = text.find_last_not_of(" \t\r\n", at - 1);
  if (close == npos || close == 0 || (text[close] != '"' && text[close] != '\'')) return {};
  const bool escaped = text[close - 1] == '\\';
  const auto nameEnd = escaped ? close - 1 : close;
  const auto start = NameStart(text, nameEnd);
  if (start == 0 || text[start - 1] != text[close] || (escaped && (start < 2 || text[start - 2] != '\\'))) return {};
  const auto name = text.substr(start, nameEnd - start);
  const auto open = text.find_first_not_of(" \t\r\n", at + 1);
  if (open == npos || !OpensQuotes(text, open) || (text[open] == '\\') != escaped) return {};
  if (IsAuthorization(name)) return SchemeCredentials(text, open);
  return IsMaskedBeyondFields(name) ? Quoted(text, open) : TSpan{};
}

/// <name>value</name> in XML, with or without a namespace prefix and attributes.
TSpan Element(std::string_view text, std::size_t at) {
  if (text[at] != '<') return {};
  auto end = at + 1;
  while (end < text.size() && end - at <= 2 * LongestName && (IsNameCharacter(text[end]) || text[end] == ':')) ++end;
  auto name = text.substr(at + 1, end - at - 1);
  if (const auto colon = name.rfind(':'); colon != npos) name.remove_prefix(colon + 1);
  if (end >= text.size() || !IsMaskedBeyondFields(name)) return {};
  if (text[end] != '>') {
    // Attributes hold no "<", so the search ends where the next tag begins.
    if (!IsOneOf(text[end], " \t\r\n")) return {};
    end = text.find_first_of("<>", end);
    if (end == npos || text[end] != '>' || text[end - 1] == '/') return {};
  }
  const auto valueEnd = std::min(text.find('<', end), text.size());
  return valueEnd > end + 1 ? TSpan{end + 1, valueEnd} : TSpan{};
}

/// Each form in which a secret may stand.
constexpr TSpan (*Forms[])(std::string_view, std::size_t) = {Field, EncodedField, Member, Header, Element};

}  // namespace

std::string MaskCredentials(std::string_view text) {
  std::string result;
  std::size_t copied = 0;
  // Each form begins at one of these characters; the rest of a large answer is passed over at the speed of a search.
  constexpr std::string_view starts = "=%:<";
  for (auto at = text.find_first_of(starts); at != npos; at = text.find_first_of(starts, at + 1)) {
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
