#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalvern {

struct TJSONPair;

/// A JSON value with all that is below it. Members keep their order and numbers their text.
///
/// What is not there is an "absent" value, and every question may be put to a value of any kind, so that a path needs
/// no tests on its way: `answer["user"]["name"].Text()`. References live as long as the value that they came from.
class TJSONValue {
 public:
  enum class TKind { Absent, Null, Boolean, Number, String, Array, Object };

  /// Absent when `Text` is not one JSON value in UTF-8, or nests deeper than 200 levels. Half of a surrogate pair
  /// reads as U+FFFD.
  static TJSONValue Parse(std::string_view Text);

  TKind Kind() const { return FKind; }
  /// Neither absent nor null.
  explicit operator bool() const { return FKind > TKind::Null; }
  bool IsAbsent() const { return FKind == TKind::Absent; }
  bool IsNumber() const { return FKind == TKind::Number; }
  bool IsString() const { return FKind == TKind::String; }
  bool IsArray() const { return FKind == TKind::Array; }
  bool IsObject() const { return FKind == TKind::Object; }
  /// The literal true; the string "true" is not.
  bool IsTrue() const { return FKind == TKind::Boolean && FText == "true"; }

  /// A string's content, a number as written, "true" or "false"; empty for every other kind, null included.
  const std::string& Text() const { return FText; }
  /// The first member with exactly that name.
  const TJSONValue& operator[](std::string_view Name) const;
  /// The element at that index.
  const TJSONValue& At(std::size_t Index) const;
  /// Empty unless the value is an array, or an object.
  std::span<const TJSONValue> Elements() const { return FElements; }
  std::span<const TJSONPair> Members() const;

  /// The value itself. Throws EInvalidCast when it is present, not null and of another kind.
  const TJSONValue& AsObject() const { return As(TKind::Object); }
  const TJSONValue& AsArray() const { return As(TKind::Array); }

  /// The compact JSON text; empty for an absent value.
  std::string ToString() const;

 private:
  friend class TJSONParser;

  const TJSONValue& As(TKind kind) const;

  TKind FKind = TKind::Absent;
  std::string FText;
  std::vector<TJSONValue> FElements;
  std::vector<TJSONPair> FMembers;
};

struct TJSONPair {
  std::string Name;
  TJSONValue Value;
};

/// Say which kind a parameter expects.
using TJSONObject = TJSONValue;
using TJSONArray = TJSONValue;

/// `text` as the content of a JSON string: backslashes, double quotes and control characters escaped.
std::string EscapeJSONString(std::string_view text);

}  // namespace kalvern
