#include "kalvern/core/transport/Masking.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "kalvern/platform/classes/Strings.h"

namespace kalvern {
namespace {

constexpr auto npos = std::string_view::npos;

/// No masked name is longer, so no form looks further back for one.
constexpr std::size_t LongestName = 32;

/// The letter in lower case: names are ASCII, and this runs for every name that a form finds.
constexpr char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// A name as it is compared: in lower case and without "_", so that "accessToken" and "ACCESS_TOKEN" are
/// "access_token" too. A name too long to be masked folds to no name.
class TFoldedName {
 public:
  constexpr TFoldedName() = default;
  constexpr explicit TFoldedName(std::string_view name) {
    if (name.size() > LongestName) return;
    for (const char c : name) {
      if (c != '_') FText[FSize++] = Folded(c);
    }
  }

  constexpr std::string_view View() const { return {FText.data(), FSize}; }

 private:
  std::array<char, LongestName> FText{};
  std::size_t FSize = 0;
};

/// The names whose values are secrets.
constexpr std::string_view Names[] = {"access_token",
                                      "oauth2_access_token",
                                      "oauth_token",
                                      "oauth_token_secret",
                                      "refresh_token",
                                      "client_secret",
                                      "secret",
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

constexpr auto FoldedNames = [] {
  std::array<TFoldedName, std::size(Names)> folded;
  for (std::size_t i = 0; i < folded.size(); ++i) folded[i] = TFoldedName(Names[i]);
  return folded;
}();

/// What a name says of the value after it. "code" is masked in the field forms only: as a JSON member or an XML
/// element it is mostly a status. The value of "Authorization" is masked as a scheme's credentials.
enum class TName { Plain, Secret, Code, Authorization };

/// The lengths of the folded names that mean something, a bit each: most names that a text holds have none of them.
constexpr auto NameLengths = [] {
  std::uint64_t lengths = 1U << 4 | 1U << 13;  // "code", "authorization"
  for (const auto& name : FoldedNames) lengths |= std::uint64_t{1} << name.View().size();
  return lengths;
}();

TName NameKind(std::string_view name) {
  if (name.empty()) return TName::Plain;
  const TFoldedName folded(name);
  const auto text = folded.View();
  if ((NameLengths >> text.size() & 1) == 0) return TName::Plain;
  if (text == "code") return TName::Code;
  if (text == "authorization") return TName::Authorization;
  const auto same = [&](const TFoldedName& masked) { return masked.View() == text; };
  return std::ranges::any_of(FoldedNames, same) ? TName::Secret : TName::Plain;
}

bool IsNameCharacter(char c) { return IsAlphanumeric(c) || c == '_'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

/// A set of characters that is looked up, not searched: the forms test one for nearly every character they read.
class TCharacters {
 public:
  constexpr explicit TCharacters(std::string_view characters, bool alphanumeric = false) {
    for (const unsigned char c : characters) FIn[c] = true;
    for (int c = 0; c < 256 && alphanumeric; ++c) FIn[c] = FIn[c] || IsAlphanumeric(static_cast<char>(c));
  }

  constexpr bool operator()(char c) const { return FIn[static_cast<unsigned char>(c)]; }

 private:
  std::array<bool, 256> FIn{};
};

/// The characters of an address's user information (RFC 3986): unreserved, percent-encoded, sub-delimiters and ":".
/// A raw "&" is none here: where an address is a field's value, it begins the next field, whose value a password
/// found beyond it would hide.
constexpr TCharacters IsUserInformation("-._~%!$'()*+,;=:", true);

/// The characters that end a bare value: "&", a blank, a double quote, a line end, the "<" of the markup around it,
/// and the escape of a JSON string that holds it.
constexpr TCharacters EndsBare("& \t\"\r\n<\\");

/// The characters at which an unquoted value may end, in one field form or another.
constexpr TCharacters MayEndBare("& \t\"\r\n<\\)]%");

/// The characters that end a scheme's credentials, and the "<" of the markup around them, which no token holds.
constexpr TCharacters EndsCredentials(" \t\"',;\\\r\n<");

/// The characters after which a field's name may begin: those of a query, a form and prose, a bracket, and the ">" of
/// the tag before a field in markup.
constexpr TCharacters OpensFieldAfter("?&#; \t:\"'\r\n,([>");

constexpr TCharacters IsSpace(" \t\r\n");

/// The characters that forms turn on; the rest of a large answer is passed over at the speed of a table look-up.
constexpr TCharacters Turns("=%:<");

/// The part of a text that a form masks.
struct TSpan {
  std::size_t Start = npos, End = npos;

  bool Found() const { return Start != npos; }
};

/// The span, when it holds a character.
TSpan NonEmpty(std::size_t start, std::size_t end) { return end > start ? TSpan{start, end} : TSpan{}; }

/// Each form, read at the character that it turns on. Each reads back at most a name, the blanks and quote before a
/// member's colon and the few characters that open a field, and forward no further than the value it masks or the
/// next place where a form may begin, so that the walk over the text is linear in its length.
class TGrammar {
 public:
  explicit TGrammar(std::string_view text) : FText(text) {}

  /// The value that the form that turns on the character at `at` masks, if any.
  TSpan At(std::size_t at) const {
    switch (FText[at]) {
      case '=':
        return Field(at, at + 1, false);
      case '%':
        return Character(at + 1) == '3' && Folded(Character(at + 2)) == 'd' ? Field(at, at + 3, true) : TSpan{};
      case ':':
        for (const auto form : {&TGrammar::Address, &TGrammar::Header, &TGrammar::Member}) {
          if (const auto value = (this->*form)(at); value.Found()) return value;
        }
        return {};
      default:
        return Element(at);
    }
  }

 private:
  char Character(std::size_t at) const { return at < FText.size() ? FText[at] : '\0'; }

  /// Where the name that ends at `end` starts.
  std::size_t NameStart(std::size_t end) const {
    auto start = end;
    while (start > 0 && end - start <= LongestName && IsNameCharacter(FText[start - 1])) --start;
    return start;
  }

  /// Where the name of a field that ends at `end` starts. The digits of an encoded character before it, such as "%26"
  /// or "\u0026", and the letter of a JSON string's "\n", "\r" or "\t" are not part of it.
  std::size_t FieldNameStart(std::size_t end) const {
    auto start = NameStart(end);
    if (start >= 1 && FText[start - 1] == '%' && end - start >= 2) start += 2;
    if (start >= 1 && FText[start - 1] == '\\' && end - start >= 5 && Folded(FText[start]) == 'u') start += 5;
    if (start >= 1 && FText[start - 1] == '\\' && end - start >= 2 && IsOneOf(FText[start], "nrt") &&
        NameKind(FText.substr(start + 1, end - start - 1)) != TName::Plain) {
      ++start;
    }
    return start;
  }

  /// Whether a field's name may begin at `start`: at the start of a query, a fragment or a form, after a blank, a line
  /// end, a quote, a parenthesis, a bracket or a tag, or, inside an answer, after an address's "&" written as %26,
  /// &amp; or \u0026, or a line that a JSON string holds.
  bool OpensField(std::size_t start) const {
    if (start == 0 || OpensFieldAfter(FText[start - 1])) return true;
    const auto before = FText.substr(0, start);
    if (start >= 3 && before[start - 3] == '%') {
      const char code[] = {before[start - 2], Folded(before[start - 1])};
      return std::string_view(code, 2) == "3f" || std::string_view(code, 2) == "26" ||
             std::string_view(code, 2) == "23";
    }
    return (start >= 2 && before[start - 2] == '\\' && IsOneOf(before[start - 1], "nrt")) ||
           (start >= 6 && SameText(before.substr(start - 6), "\\u0026"));
  }

  bool OpensQuotes(std::size_t at) const {
    return at < FText.size() && (FText[at] == '"' || FText[at] == '\'' || FText.substr(at, 2) == "\\\"");
  }

  /// The value in the quotes that open at `open`: "…", '…' or, inside a JSON string, \"…\". It ends at its closing
  /// quote; a backslash in plain quotes escapes the character after it. No quoted value spans a line end or the end
  /// of the element that holds it ("</", which no token holds), nor a field's in apostrophes the end of a JSON string.
  /// An unclosed value ends there. `After` is where the text goes on past the closing quote, npos for an unclosed one.
  struct TQuoted {
    std::size_t Start, End, After;
  };
  TQuoted Quoted(std::size_t open, bool field) const {
    const bool escaped = FText[open] == '\\';
    const char quote = FText[open + escaped];
    const auto start = open + 1 + escaped;
    auto end = start;
    for (; end < FText.size(); ++end) {
      const char c = FText[end];
      const bool ends = (field && quote == '\'' && c == '"') || (c == '<' && Character(end + 1) == '/');
      if (c == quote || IsLineEnd(c) || ends) break;
      // An escape stands for the character after it, but no line end and no tag.
      if (c == '\\' && !escaped && !IsLineEnd(Character(end + 1)) && Character(end + 1) != '<') ++end;
    }
    end = std::min(end, FText.size());
    if (Character(end) != quote) return {start, end, npos};
    if (!escaped) return {start, end, end + 1};
    return end > start && FText[end - 1] == '\\' ? TQuoted{start, end - 1, end + 1} : TQuoted{start, end, npos};
  }

  /// Whether a field's value in quotes ends at the closing quote before `after`: the text ends there, or a character
  /// that ends a bare value follows, or the punctuation of prose and a blank after it, or the end of a tag, ">" or
  /// "/>", which no address holds raw. Else the value goes on.
  bool EndsQuotedField(std::size_t after) const {
    if (Character(after) == '>' || FText.substr(after, 2) == "/>") return true;
    if (after < FText.size() && IsOneOf(FText[after], ",;)")) ++after;
    return after >= FText.size() || EndsBare(FText[after]);
  }

  /// Where an unquoted value that starts at `start` ends: at "&", a blank, a double quote, a line end, the "<" of the
  /// markup around it, the escape of a JSON string that holds it ("\/" aside, which stands for a slash), the `closing`
  /// ")" or "]" of the field's parenthesis or bracket, or, in an encoded field, the "%26" that begins the next one.
  std::size_t BareEnd(std::size_t start, char closing, bool encoded) const {
    auto end = start;
    for (; end < FText.size(); ++end) {
      const char c = FText[end];
      if (!MayEndBare(c)) continue;
      if (c == '\\' && Character(end + 1) == '/') {
        ++end;
        continue;
      }
      if (EndsBare(c) || c == closing) break;
      if (c == '%' && encoded && FText.substr(end + 1, 2) == "26") break;
    }
    return std::min(end, FText.size());
  }

  /// name=value in a query, a fragment or a form; name%3Dvalue, a field of an address that is itself a field's value;
  /// name="value" in a header, also with blanks around the "=". Blanks open a value only where it is quoted, and no
  /// value begins with "=".
  TSpan Field(std::size_t at, std::size_t value, bool encoded) const {
    auto nameEnd = at;
    while (!encoded && nameEnd > 0 && IsBlank(FText[nameEnd - 1])) --nameEnd;
    const auto start = FieldNameStart(nameEnd);
    if (start == nameEnd || !OpensField(start)) return {};
    if (const auto kind = NameKind(FText.substr(start, nameEnd - start));
        kind != TName::Secret && kind != TName::Code) {
      return {};
    }
    auto valueStart = value;
    while (!encoded && valueStart < FText.size() && IsBlank(FText[valueStart])) ++valueStart;
    if (!encoded && OpensQuotes(valueStart)) {
      const auto quoted = Quoted(valueStart, true);
      // A value that goes on past its closing quote was never quoted: an address leaves an apostrophe as it is.
      if (quoted.After != npos && !EndsQuotedField(quoted.After)) {
        return NonEmpty(valueStart, BareEnd(quoted.After, '\0', false));
      }
      return NonEmpty(quoted.Start, quoted.End);
    }
    if (nameEnd != at || valueStart != value || Character(value) == '=') return {};
    const char opening = start > 0 ? FText[start - 1] : '\0';
    return NonEmpty(value, BareEnd(value, opening == '(' ? ')' : opening == '[' ? ']' : '\0', encoded));
  }

  /// The password of the user information of an address, scheme://user:password@host, as the HTTP client shows it
  /// when it quotes one.
  TSpan Address(std::size_t at) const {
    if (at == 0 || !IsAlphanumeric(FText[at - 1]) || FText.substr(at + 1, 2) != "//") return {};
    auto colon = npos;
    for (auto end = at + 3; end < FText.size(); ++end) {
      const char c = FText[end];
      if (c == '@') return colon == npos ? TSpan{} : NonEmpty(colon + 1, end);
      if (!IsUserInformation(c)) return {};
      if (c == ':' && colon == npos) colon = end;
    }
    return {};
  }

  /// The credentials of an authorization value that starts at `at`: "Bearer value", "Basic value", "OAuth value".
  /// They end at their delimiter, so that what follows them stays.
  TSpan SchemeCredentials(std::size_t at) const {
    for (const std::string_view scheme : {"Bearer", "Basic", "OAuth"}) {
      if (!SameText(FText.substr(at, scheme.size()), scheme)) continue;
      auto start = at + scheme.size();
      if (!IsBlank(Character(start))) return {};
      while (IsBlank(Character(start))) ++start;
      auto end = start;
      while (end < FText.size() && !EndsCredentials(FText[end])) ++end;
      // OAuth 1.0a sends parameters, name="value", whose secrets the field form finds.
      if (scheme == "OAuth" && end > start && FText[end - 1] == '=' && IsOneOf(Character(end), "\"\\")) return {};
      return NonEmpty(start, end);
    }
    return {};
  }

  /// Authorization: credentials, as a header, also Proxy-Authorization.
  TSpan Header(std::size_t at) const {
    const auto start = NameStart(at);
    if (NameKind(FText.substr(start, at - start)) != TName::Authorization) return {};
    auto value = at + 1;
    while (IsBlank(Character(value))) ++value;
    return SchemeCredentials(value + (Character(value) == '"' || Character(value) == '\''));
  }

  /// "name": "value" in JSON, in single quotes too, with blanks and line breaks around the colon, also when that JSON
  /// is itself inside a JSON string: \"name\":\"value\".
  TSpan Member(std::size_t at) const {
    auto close = at;
    while (close > 0 && IsSpace(FText[close - 1])) --close;
    if (close < 2 || (FText[--close] != '"' && FText[close] != '\'')) return {};
    const bool escaped = FText[close - 1] == '\\';
    const auto nameEnd = escaped ? close - 1 : close;
    const auto start = NameStart(nameEnd);
    if (start == 0 || FText[start - 1] != FText[close] || (escaped && (start < 2 || FText[start - 2] != '\\')))
      return {};
    const auto kind = NameKind(FText.substr(start, nameEnd - start));
    if (kind != TName::Secret && kind != TName::Authorization) return {};
    auto open = at + 1;
    while (open < FText.size() && IsSpace(FText[open])) ++open;
    if (!OpensQuotes(open) || (FText[open] == '\\') != escaped) return {};
    if (kind == TName::Authorization) return SchemeCredentials(open + 1 + escaped);
    const auto quoted = Quoted(open, false);
    return NonEmpty(quoted.Start, quoted.End);
  }

  /// Where the attributes of a start tag that begin at `at` end: at the ">" after them. npos where they are none
  /// (name="value" or name='value', blanks around them) or the tag closes itself. Attributes hold no "<", so the
  /// search ends where the next tag begins.
  std::size_t AttributesEnd(std::size_t at) const {
    for (;;) {
      while (at < FText.size() && IsSpace(FText[at])) ++at;
      if (Character(at) == '>') return at;
      const auto name = at;
      while (at < FText.size() && (IsNameCharacter(FText[at]) || IsOneOf(FText[at], ":-."))) ++at;
      const char quote = Character(at + 1);
      if (at == name || Character(at) != '=' || (quote != '"' && quote != '\'')) return npos;
      at = FText.find_first_of(quote == '"' ? "\"<" : "'<", at + 2);
      if (at == npos || FText[at] == '<') return npos;
      ++at;
    }
  }

  /// <name>value</name> in XML, with or without a namespace prefix and attributes.
  TSpan Element(std::size_t at) const {
    auto end = at + 1;
    if (!IsAlphanumeric(Character(end)) && Character(end) != '_') return {};
    while (end < FText.size() && end - at <= 2 * LongestName && (IsNameCharacter(FText[end]) || FText[end] == ':')) {
      ++end;
    }
    auto name = FText.substr(at + 1, end - at - 1);
    if (const auto colon = name.rfind(':'); colon != npos) name.remove_prefix(colon + 1);
    if (end >= FText.size() || NameKind(name) != TName::Secret) return {};
    if (FText[end] != '>') {
      if (!IsSpace(FText[end]) || (end = AttributesEnd(end)) == npos) return {};
    }
    return NonEmpty(end + 1, std::min(FText.find('<', end), FText.size()));
  }

  std::string_view FText;
};

/// Writes into `result` the text with its values masked, and gives whether it had one; else `result` stays empty.
bool MaskInto(std::string_view text, std::string& result) {
  const TGrammar grammar(text);
  std::size_t copied = 0;
  bool found = false;
  // Each value starts after the character its form turns on, so the walk goes on at the end of the value.
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (!Turns(text[at])) continue;
    const auto value = grammar.At(at);
    if (!value.Found()) continue;
    if (!found) result.reserve(text.size() + text.size() / 8);
    found = true;
    result.append(text.substr(copied, value.Start - copied)).append("***");
    copied = value.End;
    at = value.End - 1;
  }
  if (found) result.append(text.substr(copied));
  return found;
}

}  // namespace

std::string MaskCredentials(std::string_view text) {
  std::string result;
  if (!MaskInto(text, result)) result.assign(text);
  return result;
}

void MaskCredentialsInPlace(std::string& text) {
  if (std::string result; MaskInto(text, result)) text = std::move(result);
}

}  // namespace kalvern
