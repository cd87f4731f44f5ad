#include "kalvern/platform/formats/Xml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <optional>

namespace kalvern {
namespace {

bool IsXMLCharacter(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

void AppendUTF8(std::string& to, std::uint32_t c) {
  if (c < 0x80) {
    to += static_cast<char>(c);
    return;
  }
  constexpr std::uint32_t Leads[] = {0, 0xC0, 0xE0, 0xF0};
  const int tail = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
  to += static_cast<char>(Leads[tail] | (c >> (6 * tail)));
  for (int i = tail - 1; i >= 0; --i) to += static_cast<char>(0x80 | ((c >> (6 * i)) & 0x3F));
}

/// The character that "&name;" stands for; none for an entity that the document would have to declare, or a malformed
/// reference.
std::optional<std::uint32_t> Referenced(std::string_view name) {
  for (const auto& [entity, c] : {std::pair{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}}) {
    if (name == entity) return c;
  }
  if (!name.starts_with('#')) return std::nullopt;
  const bool hex = name.starts_with("#x");
  const auto digits = name.substr(hex ? 2 : 1);
  std::uint32_t c = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), c, hex ? 16 : 10);
  if (digits.empty() || end != digits.data() + digits.size()) return std::nullopt;
  return error == std::errc() && IsXMLCharacter(c) ? c : 0xFFFD;
}

/// Replaces the references of a text; one that names no XML character reads as U+FFFD, so that the text stays whole.
std::string Unescaped(std::string_view text) {
  std::string result;
  for (std::size_t at = 0; at < text.size();) {
    const auto amp = std::min(text.find('&', at), text.size());
    result.append(text.substr(at, amp - at));
    if (amp == text.size()) break;
    const auto semicolon = text.find(';', amp);
    const auto c =
        semicolon == std::string_view::npos ? std::nullopt : Referenced(text.substr(amp + 1, semicolon - amp - 1));
    if (!c) {
      result += '&';
      at = amp + 1;
      continue;
    }
    AppendUTF8(result, *c);
    at = semicolon + 1;
  }
  return result;
}

}  // namespace

class TXMLParser {
 public:
  /// False when the elements nest too deep.
  static bool Read(pugi::xml_node from, TXMLElement& to, int depth) {
    if (depth > 200) return false;
    to.FName = from.name();
    for (const auto attribute : from.attributes()) {
      to.FAttributes.emplace_back(attribute.name(), Unescaped(attribute.value()));
    }
    for (const auto child : from.children()) {
      if (child.type() == pugi::node_pcdata) {
        to.FText += Unescaped(child.value());
      } else if (child.type() != pugi::node_element) {
        to.FText += child.value();
      } else if (!Read(child, to.FChildren.emplace_back(), depth + 1)) {
        return false;
      }
    }
    return true;
  }
};

TXMLElement TXMLElement::Parse(std::string_view Text) {
  // pugixml builds and frees its tree without recursion, so only the copy needs a bound. It would end a text at a
  // reference to the character 0, so the references are replaced here.
  pugi::xml_document document;
  TXMLElement all;
  constexpr auto options = (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_escapes;
  const bool parsed = document.load_buffer(Text.data(), Text.size(), options, pugi::encoding_utf8) &&
                      TXMLParser::Read(document, all, 0);
  return parsed && all.FChildren.size() == 1 ? std::move(all.FChildren[0]) : TXMLElement();
}

bool TXMLElement::HasAttribute(std::string_view Name) const {
  return std::ranges::find(FAttributes, Name, &TAttribute::first) != FAttributes.end();
}

std::string_view TXMLElement::Attribute(std::string_view Name) const {
  const auto attribute = std::ranges::find(FAttributes, Name, &TAttribute::first);
  return attribute == FAttributes.end() ? std::string_view() : attribute->second;
}

const TXMLElement& TXMLElement::operator[](std::string_view Name) const {
  static const TXMLElement absent;
  const auto child = std::ranges::find(FChildren, Name, &TXMLElement::FName);
  return child == FChildren.end() ? absent : *child;
}

std::vector<const TXMLElement*> TXMLElement::Children(std::string_view Name) const {
  std::vector<const TXMLElement*> found;
  for (const auto& child : FChildren) {
    if (child.FName == Name) found.push_back(&child);
  }
  return found;
}

}  // namespace kalvern
