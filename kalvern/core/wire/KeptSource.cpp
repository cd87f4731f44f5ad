#include "kalvern/core/wire/KeptSource.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "kalvern/platform/classes/Strings.h"

namespace kalvern {
namespace {

enum class TRule { Kept, Owned, WhenWritten, List };

/// The fields with each "member<value" resolved: the member is the model's when a value differs between the two
/// texts, and is kept otherwise.
using TResolved = std::span<const std::string_view>;

/// `valueOf(node, path)` gives a value's text, "" when the node lacks it.
std::vector<std::string_view> Resolve(TFields fields, const auto& kept, const auto& written, const auto& valueOf) {
  std::vector<std::string_view> resolved;
  for (const auto field : fields) {
    const auto mark = field.find('<');
    if (mark == std::string_view::npos) {
      resolved.push_back(field);
      continue;
    }
    const auto values = Pieces(field.substr(mark + 1), '|');
    if (std::ranges::any_of(values, [&](auto path) { return valueOf(kept, path) != valueOf(written, path); })) {
      resolved.push_back(field.substr(0, mark));
    }
  }
  return resolved;
}

/// `path` is "start/date" or "gd:name/@yomi".
TRule RuleOf(TResolved fields, std::string_view path) {
  for (const auto field : fields) {
    if (field == path) return TRule::Owned;
    if (field.ends_with('?') && field.substr(0, field.size() - 1) == path) return TRule::WhenWritten;
    if (field.ends_with("[]") && field.substr(0, field.size() - 2) == path) return TRule::List;
  }
  return TRule::Kept;
}

// ---- JSON

bool HasMember(const TJSONValue& object, std::string_view name) {
  return std::ranges::find(object.Members(), name, &TJSONPair::Name) != object.Members().end();
}

void AppendMember(std::string& out, std::string_view name, const std::string& value) {
  out.append(out.size() > 1 ? ",\"" : "\"").append(EscapeJSONString(name)).append("\":").append(value);
}

std::string JSONValueAt(const TJSONValue& object, std::string_view path) {
  const auto* value = &object;
  for (const auto name : Pieces(path, '/')) value = &(*value)[name];
  return value->IsAbsent() ? "" : value->ToString();
}

std::string MergeObject(const TJSONValue& kept, const TJSONValue& written, TResolved fields, const std::string& at) {
  std::string out = "{";
  std::vector<std::string_view> seen;
  for (const auto& [name, value] : kept.Members()) {
    if (std::ranges::find(seen, name) != seen.end()) continue;
    seen.push_back(name);
    const auto path = at + name;
    const auto rule = RuleOf(fields, path);
    const auto& mine = written[name];
    if (mine.IsAbsent() && rule == TRule::Owned) continue;
    // A kept object merges with nothing where the written text lacks it, so that the model's fields in it still go.
    if (rule != TRule::Owned && value.IsObject() && (mine.IsObject() || mine.IsAbsent())) {
      AppendMember(out, name, MergeObject(value, mine, fields, path + '/'));
    } else {
      AppendMember(out, name, (rule == TRule::Kept || mine.IsAbsent() ? value : mine).ToString());
    }
  }
  for (const auto& [name, value] : written.Members()) {
    if (!HasMember(kept, name)) AppendMember(out, name, value.ToString());
  }
  return out + '}';
}

// ---- XML

bool IsBlank(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return IsOneOf(c, " \t\r\n"); });
}

bool IsName(std::string_view name) {
  return !name.empty() && std::ranges::all_of(name, [](char c) { return IsAlphanumeric(c) || IsOneOf(c, "_.:-"); });
}

using TAttributes = std::vector<TXMLElement::TAttribute>;

void Open(TXMLText& out, const std::string& name, const TAttributes& attributes) {
  out.Add("<{}", Trusted(name));
  for (const auto& [key, value] : attributes) out.Add(" {}='{}'", Trusted(key), value);
}

/// White space between elements is layout, and the merged text has none.
void Close(TXMLText& out, const std::string& name, const std::string& text, const auto& writeChildren) {
  TXMLText inner;
  if (!IsBlank(text)) inner.Add("{}", text);
  writeChildren(inner);
  if (inner.Text().empty()) {
    out.Add("/>");
  } else {
    out.Add(">{}</{}>", inner, Trusted(name));
  }
}

void WriteWhole(TXMLText& out, const TXMLElement& element) {
  Open(out, element.Name(), element.Attributes());
  Close(out, element.Name(), element.Text(), [&](TXMLText& inner) {
    for (const auto& child : element.Children()) WriteWhole(inner, child);
  });
}

const std::string* FindAttribute(const TAttributes& attributes, std::string_view name) {
  const auto found = std::ranges::find(attributes, name, &TXMLElement::TAttribute::first);
  return found == attributes.end() ? nullptr : &found->second;
}

/// "." is the element's own text, "gd:country" a child's and "gd:country/@code" an attribute.
std::string XMLValueAt(const TXMLElement& element, std::string_view path) {
  const auto* at = &element;
  for (const auto name : Pieces(path, '/')) {
    if (name.starts_with('@')) return std::string(at->Attribute(name.substr(1)));
    if (name != ".") at = &(*at)[name];
  }
  return at->Text();
}

void WriteMerged(TXMLText& out, const TXMLElement& kept, const TAttributes& scope, const TXMLElement& written,
                 bool owned, TResolved fields, const std::string& at) {
  TAttributes attributes;
  for (const auto& [key, value] : kept.Attributes()) {
    const auto rule = RuleOf(fields, at + '@' + key);
    const auto* mine = FindAttribute(written.Attributes(), key);
    if (rule != TRule::Kept && mine) {
      attributes.emplace_back(key, *mine);
    } else if (rule != TRule::Owned) {
      attributes.emplace_back(key, value);
    }
  }
  for (const auto& attribute : scope) {
    if (!FindAttribute(attributes, attribute.first)) attributes.push_back(attribute);
  }
  for (const auto& attribute : written.Attributes()) {
    if (!FindAttribute(attributes, attribute.first) && !kept.HasAttribute(attribute.first)) {
      attributes.push_back(attribute);
    }
  }
  Open(out, kept.Name(), attributes);
  Close(out, kept.Name(), owned ? written.Text() : kept.Text(), [&](TXMLText& inner) {
    std::vector<std::string_view> seen;
    for (const auto& child : kept.Children()) {
      const auto& name = child.Name();
      const bool first = std::ranges::find(seen, name) == seen.end();
      if (first) seen.push_back(name);
      const auto path = at + name;
      const auto rule = RuleOf(fields, path);
      const auto& mine = written[name];
      if (rule == TRule::List) {
        for (const auto* item : first ? written.Children(name) : std::vector<const TXMLElement*>{}) {
          WriteWhole(inner, *item);
        }
      } else if (!first) {
        WriteWhole(inner, child);
      } else if (mine || rule != TRule::Owned) {
        // A kept element merges with nothing where the written text lacks it, so that the model's fields in it go.
        WriteMerged(inner, child, {}, mine, mine && rule != TRule::Kept, fields, path + '/');
      }
    }
    for (const auto& child : written.Children()) {
      if (!kept[child.Name()]) WriteWhole(inner, child);
    }
  });
}

void WriteAtom(TXMLText& out, std::string_view name, const TJSONValue& value) {
  if (value.IsArray()) {
    for (const auto& element : value.Elements()) WriteAtom(out, name, element);
    return;
  }
  const auto tag = ReplaceAll(name, "$", ":");
  if (!IsName(tag) || value.IsAbsent()) return;
  out.Add("<{}", Trusted(tag));
  for (const auto& [member, content] : value.Members()) {
    const auto key = ReplaceAll(member, "$", ":");
    if (member != "$t" && IsName(key) && !content.IsObject() && !content.IsArray()) {
      out.Add(" {}='{}'", Trusted(key), content.Text());
    }
  }
  out.Add(">{}", value.IsObject() ? value["$t"].Text() : value.Text());
  for (const auto& [member, content] : value.Members()) {
    if (content.IsObject() || content.IsArray()) WriteAtom(out, member, content);
  }
  out.Add("</{}>", Trusted(tag));
}

}  // namespace

void TKeptJSON::Keep(const TJSONObject& Object) {
  FSource = Object.IsObject() ? std::make_shared<const TJSONValue>(Object) : nullptr;
}

TJSONText TKeptJSON::Merge(const TJSONText& Written, TFields Fields) const {
  const auto written = FSource ? TJSONValue::Parse(Written.Text()) : TJSONValue();
  if (!written.IsObject()) return Written;
  return TJSONText("{}", Trusted(MergeObject(*FSource, written, Resolve(Fields, *FSource, written, JSONValueAt), "")));
}

struct TKeptXML::TSource {
  TXMLElement Element;
  /// Where the element stood in a larger document, the namespaces that it used from there.
  TAttributes Namespaces;
};

void TKeptXML::Keep(const TXMLElement& Element, const TXMLElement& Scope) {
  if (!Element) {
    FSource = nullptr;
    return;
  }
  TSource source{Element, {}};
  for (const auto& attribute : Scope.Attributes()) {
    if (attribute.first.starts_with("xmlns") && !Element.HasAttribute(attribute.first)) {
      source.Namespaces.push_back(attribute);
    }
  }
  FSource = std::make_shared<const TSource>(std::move(source));
}

void TKeptXML::KeepAtom(const TJSONObject& Entry, const TJSONObject& Feed) {
  TXMLText xml;
  if (Entry.IsObject()) WriteAtom(xml, "entry", Entry);
  TXMLText scope("<feed");
  for (const auto& [name, value] : Feed.Members()) {
    const auto key = ReplaceAll(name, "$", ":");
    if (key.starts_with("xmlns") && IsName(key) && value.IsString()) scope.Add(" {}='{}'", Trusted(key), value.Text());
  }
  Keep(TXMLElement::Parse(xml.Text()), TXMLElement::Parse(scope.Add("/>").Text()));
}

TXMLText TKeptXML::Merge(const TXMLText& Written, TFields Fields) const {
  const auto written = FSource ? TXMLElement::Parse(Written.Text()) : TXMLElement();
  // What was kept is merged only into an element of its own kind: another never takes the written one's place.
  const auto local = [](std::string_view name) { return name.substr(name.rfind(':') + 1); };
  if (!written || local(written.Name()) != local(FSource->Element.Name())) return Written;
  const std::string_view text = Written.Text();
  const auto declaration = text.starts_with("<?xml") ? text.substr(0, text.find("?>") + 2) : std::string_view();
  TXMLText out("{}", Trusted(declaration));
  WriteMerged(out, FSource->Element, FSource->Namespaces, written, true,
              Resolve(Fields, FSource->Element, written, XMLValueAt), "");
  return out;
}

}  // namespace kalvern
