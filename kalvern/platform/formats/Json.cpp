#include "kalvern/platform/formats/Json.h"

#include <simdjson.h>

#include <algorithm>

#include "kalvern/platform/classes/Strings.h"

namespace kalvern {
namespace {

const TJSONValue& Absent() {
  static const TJSONValue absent;
  return absent;
}

/// On-Demand checks a number only when it converts it, and numbers are kept as text.
bool IsNumberText(std::string_view text) {
  const auto take = [&](std::string_view one) {
    const bool found = !text.empty() && IsOneOf(text[0], one);
    text.remove_prefix(found ? 1 : 0);
    return found;
  };
  const auto digits = [&] {
    const auto count = std::ranges::find_if_not(text, IsDigit) - text.begin();
    text.remove_prefix(count);
    return count > 0;
  };
  take("-");
  if (!take("0") && !digits()) return false;
  if (take(".") && !digits()) return false;
  if (!take("eE")) return text.empty();
  take("+-");
  return digits() && text.empty();
}

/// A service that cuts a text short may leave half of a surrogate pair. That is JSON still, but simdjson refuses it,
/// and one stranger's post would make a whole listing unreadable.
void ReplaceLoneSurrogates(std::string& json) {
  static constexpr std::string_view HexDigits = "0123456789abcdefABCDEF";
  const auto isHalf = [&](std::size_t at, std::string_view secondDigits) {
    return at + 6 <= json.size() && json.compare(at, 2, "\\u") == 0 && IsOneOf(json[at + 2], "dD") &&
           IsOneOf(json[at + 3], secondDigits) && IsOneOf(json[at + 4], HexDigits) && IsOneOf(json[at + 5], HexDigits);
  };
  for (auto at = json.find('\\'); at != std::string::npos; at = json.find('\\', at + 2)) {
    const bool high = isHalf(at, "89abAB");
    if (high && isHalf(at + 6, "cdefCDEF")) {
      at += 6;
    } else if (high || isHalf(at, "cdefCDEF")) {
      json.replace(at + 2, 4, "FFFD");
    }
  }
}

}  // namespace

class TJSONParser {
 public:
  /// False when the text is malformed or too deep.
  static bool Read(simdjson::simdjson_result<simdjson::ondemand::value> from, TJSONValue& to, int depth) {
    using enum TJSONValue::TKind;
    using simdjson::ondemand::json_type;
    json_type type{};
    if (depth > 200 || from.type().get(type)) return false;
    std::string_view text;
    if (type == json_type::object) {
      to.FKind = Object;
      simdjson::ondemand::object object;
      if (from.get_object().get(object)) return false;
      for (auto field : object) {
        if (field.unescaped_key().get(text)) return false;
        to.FMembers.push_back({std::string(text), {}});
        if (!Read(field.value(), to.FMembers.back().Value, depth + 1)) return false;
      }
    } else if (type == json_type::array) {
      to.FKind = Array;
      simdjson::ondemand::array array;
      if (from.get_array().get(array)) return false;
      for (auto element : array) {
        if (!Read(element, to.FElements.emplace_back(), depth + 1)) return false;
      }
    } else if (type == json_type::string) {
      to.FKind = String;
      if (from.get_string().get(text)) return false;
      to.FText = text;
    } else {
      if (from.raw_json_token().get(text)) return false;
      text = text.substr(0, text.find_last_not_of(" \t\r\n") + 1);
      to.FKind = text == "null" ? Null : text == "true" || text == "false" ? Boolean : Number;
      if (to.FKind != Null) to.FText = text;
      return to.FKind != Number || IsNumberText(text);
    }
    return true;
  }
};

TJSONValue TJSONValue::Parse(std::string_view Text) {
  if (Text.starts_with("\xEF\xBB\xBF")) Text.remove_prefix(3);
  // Inside brackets, a lone scalar is read like any other value.
  std::string padded;
  padded.reserve(Text.size() + 2 + simdjson::SIMDJSON_PADDING);
  padded.append("[").append(Text).append("]").append(simdjson::SIMDJSON_PADDING, ' ');
  ReplaceLoneSurrogates(padded);

  simdjson::ondemand::parser parser;
  simdjson::ondemand::document document;
  TJSONValue all;
  const bool parsed = !parser.iterate(padded.data(), Text.size() + 2, padded.size()).get(document) &&
                      TJSONParser::Read(document.get_value(), all, 0) &&
                      document.current_location().error() == simdjson::OUT_OF_BOUNDS;
  return parsed && all.FElements.size() == 1 ? std::move(all.FElements[0]) : TJSONValue();
}

const TJSONValue& TJSONValue::operator[](std::string_view Name) const {
  const auto member = std::ranges::find(FMembers, Name, &TJSONPair::Name);
  return member == FMembers.end() ? Absent() : member->Value;
}

const TJSONValue& TJSONValue::At(std::size_t Index) const {
  return Index < FElements.size() ? FElements[Index] : Absent();
}

std::span<const TJSONPair> TJSONValue::Members() const { return FMembers; }

const TJSONValue& TJSONValue::As(TKind kind) const {
  if (*this && FKind != kind) throw EInvalidCast("Invalid class typecast");
  return *this;
}

std::string TJSONValue::ToString() const {
  std::vector<std::string> parts;
  for (const auto& element : FElements) parts.push_back(element.ToString());
  for (const auto& [name, value] : FMembers) parts.push_back('"' + EscapeJSONString(name) + "\":" + value.ToString());
  if (IsArray()) return '[' + Join(parts, ",") + ']';
  if (IsObject()) return '{' + Join(parts, ",") + '}';
  if (IsString()) return '"' + EscapeJSONString(FText) + '"';
  return FKind == TKind::Null ? "null" : FText;
}

std::string EscapeJSONString(std::string_view text) {
  constexpr std::string_view Special = "\\\"\t\n\r", Letters = "\\\"tnr";
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    if (IsOneOf(c, Special)) {
      result += {'\\', Letters[Special.find(c)]};
    } else if (static_cast<unsigned char>(c) < ' ') {
      result.append("\\u00").append(Hex({&c, 1}));
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace kalvern
