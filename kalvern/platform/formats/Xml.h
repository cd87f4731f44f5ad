#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kalvern {

/// An XML element with all that is below it. Names are compared as they are written, prefix included.
///
/// What is not there is an "absent" element, which answers every question with nothing, so that a path needs no tests
/// on its way: `entry["gd:name"]["gd:fullName"].Text()`. References live as long as the element that they came from.
class TXMLElement {
 public:
  using TAttribute = std::pair<std::string, std::string>;

  /// The root element; absent when `Text` is not one XML document, or nests deeper than 200 levels. The text is taken
  /// as UTF-8. Entities that the document declares are not expanded, and nothing is fetched.
  static TXMLElement Parse(std::string_view Text);

  /// Not absent.
  explicit operator bool() const { return !FName.empty(); }
  const std::string& Name() const { return FName; }
  /// The text and the CDATA sections that stand directly in the element, white space included.
  const std::string& Text() const { return FText; }

  bool HasAttribute(std::string_view Name) const;
  /// The attribute's value; empty when there is none.
  std::string_view Attribute(std::string_view Name) const;
  /// All of them, in their order.
  const std::vector<TAttribute>& Attributes() const { return FAttributes; }

  /// The first child with that name, and all of them in their order.
  const TXMLElement& operator[](std::string_view Name) const;
  std::vector<const TXMLElement*> Children(std::string_view Name) const;
  const std::vector<TXMLElement>& Children() const { return FChildren; }

 private:
  friend class TXMLParser;

  std::string FName, FText;
  std::vector<TAttribute> FAttributes;
  std::vector<TXMLElement> FChildren;
};

}  // namespace kalvern
