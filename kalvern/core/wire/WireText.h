#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

#include "kalvern/platform/classes/Strings.h"

// Addresses and bodies are written as they stand in a service's documentation, with {} for each value:
//
//   constexpr TEndpoint APIBase{Hosts.Box.Api, "/2.0/"};
//   APIBase("files/{}/content?version={}", id, 3)
//   TJSONText(R"({"name":"{}"})", name)
//
// A pattern must be a literal, and a value is escaped for the place where it lands, so no value can change the shape
// of a request. Characters that are harmless in that place stay as they are. "{{" stands for a literal "{", so that
// "{{}" is a literal "{}".
namespace kalvern {

enum class TSyntax { Address, Form, JSON, XML, PartHeader };

/// A text, a number or a Boolean on its way into a pattern.
struct TWireValue {
  enum class TKind { Plain, Path, Encoded, EncodedPath, AsSent, Trusted };

  TWireValue(std::string_view text, TKind kind) : Text(text), Kind(kind) {}
  explicit TWireValue(std::string_view text) : Text(text) {}
  explicit TWireValue(std::floating_point auto number) : Text(FloatToStr(number)) {}
  template <std::integral TNumber>
  explicit TWireValue(TNumber number)
      : Text(std::same_as<TNumber, bool> ? (number ? "true" : "false") : std::to_string(number)) {}

  std::string Text;
  TKind Kind = TKind::Plain;
};

/// Encoded in full: by URLEncode in an address or a form; in XML, "%" is escaped too.
inline TWireValue Encoded(std::string_view text) { return {text, TWireValue::TKind::Encoded}; }
/// Several path segments: the slashes between them stay.
inline TWireValue Path(std::string_view text) { return {text, TWireValue::TKind::Path}; }
inline TWireValue EncodedPath(std::string_view text) { return {text, TWireValue::TKind::EncodedPath}; }
/// Already percent-encoded, as by the service that sent it: its escapes stay.
inline TWireValue AsSent(std::string_view text) { return {text, TWireValue::TKind::AsSent}; }
/// Inserted as it is. Only for a text that the library made and that holds no outside value unescaped.
inline TWireValue Trusted(std::string_view text) { return {text, TWireValue::TKind::Trusted}; }

/// Where the first {} of a pattern stands, behind any "{{"; npos when there is none.
constexpr std::size_t PlaceOfValue(std::string_view pattern) {
  for (auto at = pattern.find('{'); at != std::string_view::npos;
       at = pattern.find('{', at + (pattern.substr(at, 2) == "{{" ? 2 : 1))) {
    if (pattern.substr(at, 2) == "{}") return at;
  }
  return std::string_view::npos;
}

/// A literal with as many {} as there are values; anything else does not compile.
template <std::size_t Count>
struct TPattern {
  consteval TPattern(const char* text) : Text(text) {  // NOLINT(google-explicit-constructor)
    std::size_t found = 0;
    for (auto rest = Text; PlaceOfValue(rest) != std::string_view::npos; rest.remove_prefix(PlaceOfValue(rest) + 2)) {
      ++found;
    }
    if (found != Count) throw Exception("The pattern does not fit its values");
  }

  std::string_view Text;
};

/// Appends `value` to `text`, escaped for the place at which `text` ends.
void AppendEscaped(std::string& text, TSyntax syntax, const TWireValue& value);

/// A text under construction in one syntax.
template <TSyntax Syntax>
class TWireText {
 public:
  TWireText() = default;
  template <class... TValues>
  explicit TWireText(TPattern<sizeof...(TValues)> pattern, const TValues&... values) {
    Add<TValues...>(pattern, values...);
  }

  template <class... TValues>
  TWireText& Add(TPattern<sizeof...(TValues)> pattern, const TValues&... values) {
    auto rest = pattern.Text;
    (Fill(rest, ValueOf(values)), ...);
    AddLiteral(rest);
    return *this;
  }

  template <class... TValues>
  TWireText& AddIf(bool condition, TPattern<sizeof...(TValues)> pattern, const TValues&... values) {
    return condition ? Add<TValues...>(pattern, values...) : *this;
  }

  /// Adds fields to an address's query, which it begins if there is none yet.
  template <class... TValues>
  TWireText& AddQuery(TPattern<sizeof...(TValues)> pattern, const TValues&... values) {
    FText += Contains(FText, "?") ? '&' : '?';
    return Add<TValues...>(pattern, values...);
  }

  /// Calls `write(*this, item)` for each item, with `separator` between two.
  TWireText& AddEach(const auto& items, TPattern<0> separator, const auto& write) {
    for (std::string_view before; const auto& item : items) {
      FText += before;
      write(*this, item);
      before = separator.Text;
    }
    return *this;
  }

  const std::string& Text() const { return FText; }

 private:
  /// A body goes into a body of its syntax as it is; anywhere else, and an address everywhere, it is one value.
  template <TSyntax Other>
  static TWireValue ValueOf(const TWireText<Other>& text) {
    return Other == Syntax && Syntax != TSyntax::Address ? Trusted(text.Text()) : TWireValue(text.Text());
  }
  static TWireValue ValueOf(const auto& value) { return TWireValue(value); }

  void Fill(std::string_view& rest, const TWireValue& value) {
    const auto place = PlaceOfValue(rest);
    AddLiteral(rest.substr(0, place));
    rest.remove_prefix(place + 2);
    AppendEscaped(FText, Syntax, value);
  }

  /// A piece of a pattern between its values, in which "{{" stands for "{".
  void AddLiteral(std::string_view literal) {
    for (auto at = literal.find("{{"); at != std::string_view::npos; at = literal.find("{{")) {
      FText += literal.substr(0, at + 1);
      literal.remove_prefix(at + 2);
    }
    FText += literal;
  }

  std::string FText;
};

/// A value before the "?" is one path segment, and behind it one query value.
using TAddress = TWireText<TSyntax::Address>;
using TForm = TWireText<TSyntax::Form>;
/// A text belongs between double quotes, which the pattern supplies.
using TJSONText = TWireText<TSyntax::JSON>;
/// A value may stand in an element, in an attribute or in a CDATA section.
using TXMLText = TWireText<TSyntax::XML>;
/// The header lines of one part of a multipart body; a value belongs between double quotes.
using TPartHeader = TWireText<TSyntax::PartHeader>;

/// A request body, which only a pattern can make.
struct TBody {
  TBody() = default;
  template <TSyntax Syntax>
  TBody(const TWireText<Syntax>& text) : Text(text.Text()) {}  // NOLINT(google-explicit-constructor)

  std::string_view Text;
};

/// A whole address from a setting or from a service's answer.
inline TAddress WholeAddress(std::string_view url) { return TAddress("{}", Trusted(url)); }

/// A host setting and a path on it. The setting is read each time that an address is made.
struct TEndpoint {
  const std::string& Host;
  std::string_view BasePath = {};

  template <class... TValues>
  TAddress operator()(TPattern<sizeof...(TValues)> pattern, const TValues&... values) const {
    TAddress address("{}{}", Trusted(Host), Trusted(BasePath));
    address.Add<TValues...>(pattern, values...);
    return address;
  }
};

}  // namespace kalvern
