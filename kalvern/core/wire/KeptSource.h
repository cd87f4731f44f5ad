#pragma once

#include <initializer_list>
#include <memory>
#include <string_view>

#include "kalvern/core/wire/WireText.h"
#include "kalvern/platform/formats/Json.h"
#include "kalvern/platform/formats/Xml.h"

// A service that replaces a stored object by what a PUT holds erases whatever the model never read. So an object that
// was read keeps what the service sent for it, and its write-back is that, with the model's own fields taken from the
// text that the model writes:
//
//   return FSource.Merge(json, {"summary", "start/dateTime", "start/timeZone?", "attendees"});
//
// A field is a member's name, or a path to it through nested objects or elements; in XML "@rel" names an attribute
// and "gd:email[]" a list of elements. A field is the model's: it comes from the written text, and goes when the
// text lacks it. One that ends in "?" comes from the written text only when the text has it. A list takes the written
// elements of that name, in the place of the first that was read, since each item merges its own source. Everything
// else stays as it came and where it came, merged member by member where both texts have the same object; what the
// written text alone has follows at the end.
//
// A kept member that describes a value of the model goes with it. "@uri<." keeps a phone number's uri while the
// element's own text is the one read, and makes it the model's, so that it goes, once the text differs;
// "gd:formattedAddress<gd:street|gd:city" does so when either value differs. Values are paths from the top, compared
// as text, an absent one as "".
//
// In XML the fields address the first element of each name, as the readers do, and later ones of that name stay.
// Nothing kept, as for an object that the caller made, gives the written text unchanged. Copies share the kept source,
// which never changes.
namespace kalvern {

using TFields = std::initializer_list<std::string_view>;

class TKeptJSON {
 public:
  /// Keeps `Object` when it is an object, and nothing otherwise.
  void Keep(const TJSONObject& Object);

  TJSONText Merge(const TJSONText& Written, TFields Fields) const;

 private:
  std::shared_ptr<const TJSONValue> FSource;
};

class TKeptXML {
 public:
  /// Keeps `Element`, with the namespaces that `Scope`, the document that holds it, declares.
  void Keep(const TXMLElement& Element, const TXMLElement& Scope = {});
  /// Keeps an Atom entry from its JSON form, in which "$t" is the text, "gd$etag" stands for "gd:etag", a text or a
  /// number is an attribute and an array repeats the element; `Feed` declares the namespaces.
  void KeepAtom(const TJSONObject& Entry, const TJSONObject& Feed = {});

  TXMLText Merge(const TXMLText& Written, TFields Fields) const;

 private:
  struct TSource;
  std::shared_ptr<const TSource> FSource;
};

}  // namespace kalvern
