#include "kalvern/platform/formats/Xml.h"

#include <pugixml.hpp>

#include <algorithm>

namespace kalvern {

class TXMLParser {
 public:
  /// False when the elements nest too deep.
  static bool Read(pugi::xml_node from, TXMLElement& to, int depth) {
    if (depth > 200) return false;
    to.FName = from.name();
    for (const auto attribute : from.attributes()) to.FAttributes.emplace_back(attribute.name(), attribute.value());
    for (const auto child : from.children()) {
      if (child.type() != pugi::node_element) {
        to.FText += child.value();
      } else if (!Read(child, to.FChildren.emplace_back(), depth + 1)) {
        return false;
      }
    }
    return true;
  }
};

TXMLElement TXMLElement::Parse(std::string_view Text) {
  // pugixml builds and frees its tree without recursion, so only the copy needs a bound.
  pugi::xml_document document;
  TXMLElement all;
  const bool parsed = document.load_buffer(Text.data(), Text.size(), pugi::parse_default | pugi::parse_ws_pcdata,
                                           pugi::encoding_utf8) &&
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
