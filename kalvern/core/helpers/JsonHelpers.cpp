#include "kalvern/core/helpers/JsonHelpers.h"

#include <cmath>
#include <limits>
#include <locale>

#include "kalvern/platform/classes/Collection.h"
#include "kalvern/platform/classes/Strings.h"

namespace kalvern {
namespace {

template <class TInteger>
TInteger WholeNumber(const TJSONValue& value) {
  if (!value.IsNumber()) return 0;
  if (value.Text().find_first_of(".eE") != std::string::npos) {
    const auto number = StrTo<double>(value.Text());
    if (std::abs(number) < -static_cast<double>(std::numeric_limits<TInteger>::min()))
      return static_cast<TInteger>(number);
  }
  return StrTo<TInteger>(value.Text());
}

/// The decimal and the thousand separator.
std::string LocaleSeparators() {
  const std::locale global;
  const auto& format = std::use_facet<std::numpunct<char>>(global);
  return {format.decimal_point(), format.thousands_sep()};
}

std::string Translate(std::string_view s, std::string_view from, std::string_view to) {
  std::string result(s);
  for (char& c : result) c = IsOneOf(c, from) ? to[from.find(c)] : c;
  return result;
}

}  // namespace

const TJSONValue* TJSONHelpers::GetJSONValue(const TJSONObject& O, std::string_view ID) {
  const auto& value = O[ID];
  return value.IsAbsent() ? nullptr : &value;
}

std::string TJSONHelpers::GetJSONProp(const TJSONObject& O, std::string_view ID) {
  const auto& value = O[ID];
  return value.Kind() == TJSONValue::TKind::Null ? "null" : value.Text();
}

std::string TJSONHelpers::GetJSONProp(std::string_view JSON, std::string_view ID) {
  TJSONObject object;
  ParseJSON(JSON, object);
  return GetJSONProp(object, ID);
}

int TJSONHelpers::GetJSONInt(const TJSONObject& O, std::string_view ID) { return WholeNumber<int>(O[ID]); }

std::int64_t TJSONHelpers::GetJSONInt64(const TJSONObject& O, std::string_view ID) {
  return WholeNumber<std::int64_t>(O[ID]);
}

double TJSONHelpers::GetJSONDouble(const TJSONObject& O, std::string_view ID) {
  return O[ID].IsNumber() ? StrTo<double>(O[ID].Text()) : 0;
}

std::string TJSONHelpers::CleanUpJSON(std::string_view s) {
  if (Contains(s, "{")) s.remove_prefix(s.find('{'));
  return std::string(Contains(s, "}") ? s.substr(0, s.rfind('}') + 1) : s);
}

std::string TJSONHelpers::FixupJSON(std::string_view s) {
  std::string result(s);
  std::erase_if(result, [](char c) { return c == '\r' || c == '\n' || c == '\t'; });
  return result;
}

std::string TJSONHelpers::JSONToStrNum(std::string_view s) { return Translate(s, ".,", LocaleSeparators()); }

std::string TJSONHelpers::StrNumToJSON(std::string_view s) { return Translate(s, LocaleSeparators(), ".,"); }

std::string TJSONHelpers::FloatToJSON(double d) { return FloatToStr(d); }

int GetArraySize(const TJSONArray& Array) { return static_cast<int>(Array.Elements().size()); }

const TJSONValue& GetArrayItem(const TJSONArray& Array, int Index) {
  return Array.Elements()[CheckedIndex(Index, GetArraySize(Array))];
}

int GetObjectSize(const TJSONObject& Object) { return static_cast<int>(Object.Members().size()); }

const TJSONPair& GetObjectItem(const TJSONObject& Object, int Index) {
  return Object.Members()[CheckedIndex(Index, GetObjectSize(Object))];
}

void ParseJSON(std::string_view Text, TJSONObject& Obj) {
  std::string ascii;
  for (const unsigned char c : Text) {
    if (c < 0x80 || c >= 0xC0) ascii += c < 0x80 ? static_cast<char>(c) : '?';
  }
  if (auto value = TJSONValue::Parse(ascii); value.IsObject()) Obj = std::move(value);
}

}  // namespace kalvern
