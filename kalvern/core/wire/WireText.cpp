#include "kalvern/core/wire/WireText.h"

#include <vector>

#include "kalvern/core/helpers/TextHelpers.h"
#include "kalvern/platform/formats/Json.h"

namespace kalvern {
namespace {

using TKind = TWireValue::TKind;

bool FitsSegment(char c) { return IsAlphanumeric(c) || IsOneOf(c, "-._~!$&'()*+,=:@"); }
bool FitsQuery(char c) { return IsAlphanumeric(c) || IsOneOf(c, "-._~!$'()*,=:@/?"); }
bool FitsForm(char c) { return !IsControl(c) && !IsOneOf(c, "&;%+"); }

template <bool (*Fits)(char)>
std::string Percent(std::string_view text, TKind kind) {
  if (kind == TKind::Encoded || kind == TKind::EncodedPath) return TTextHelpers::URLEncode(text);
  if (kind == TKind::AsSent) return PercentEncode(text, [](char c) { return Fits(c) || c == '%' || c == '+'; });
  return PercentEncode(text, Fits);
}

std::string ForPath(const TWireValue& value) {
  const bool several = value.Kind == TKind::Path || value.Kind == TKind::EncodedPath;
  std::vector<std::string> segments;
  for (const auto segment : several ? Pieces(value.Text, '/') : std::vector<std::string_view>{value.Text}) {
    const bool climbs = segment == "." || segment == "..";
    segments.push_back(climbs ? ReplaceAll(segment, ".", "%2E") : Percent<FitsSegment>(segment, value.Kind));
  }
  return Join(segments, "/");
}

/// XML has no way to write the other control characters.
bool FitsXML(char c) { return static_cast<unsigned char>(c) >= ' ' || IsOneOf(c, "\t\n\r"); }

std::string ForXML(std::string_view before, const TWireValue& value) {
  auto text = value.Text;
  std::erase_if(text, [](char c) { return !FitsXML(c); });
  // A parser turns a literal CR into LF, and white space in an attribute into a blank.
  if (before.ends_with("<![CDATA["))
    return ReplaceAll(ReplaceAll(text, "]]>", "]]]]><![CDATA[>"), "\r", "]]>&#13;<![CDATA[");
  std::string special = value.Kind == TKind::Encoded ? "&<>\r%" : "&<>\r";
  if (const auto tag = before.rfind('<'); tag != std::string_view::npos && !Contains(before.substr(tag), ">")) {
    char quote = 0;
    for (const char c : before.substr(tag)) quote = c == quote ? '\0' : !quote && IsOneOf(c, "'\"") ? c : quote;
    special += {'\t', '\n', quote};
  }
  std::string result;
  for (const char c : text) {
    if (!IsOneOf(c, special)) {
      result += c;
    } else {
      result += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : "&#" + std::to_string(c) + ';';
    }
  }
  return result;
}

std::string Escaped(std::string_view before, TSyntax syntax, const TWireValue& value) {
  switch (syntax) {
    case TSyntax::Address:
      return Contains(before, "?") ? Percent<FitsQuery>(value.Text, value.Kind) : ForPath(value);
    case TSyntax::Form:
      return Percent<FitsForm>(value.Text, value.Kind);
    case TSyntax::JSON:
      return EscapeJSONString(value.Text);
    case TSyntax::XML:
      return ForXML(before, value);
    case TSyntax::PartHeader:
      break;
  }
  // As browsers write file names; a doubled backslash cannot take the closing quote with it.
  return ReplaceAll(PercentEncode(value.Text, [](char c) { return !IsControl(c) && c != '"'; }), "\\", "\\\\");
}

}  // namespace

void AppendEscaped(std::string& text, TSyntax syntax, const TWireValue& value) {
  text += value.Kind == TKind::Trusted ? value.Text : Escaped(text, syntax, value);
}

}  // namespace kalvern
