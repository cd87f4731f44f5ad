#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kalvern/platform/formats/Json.h"

namespace kalvern {

/// Member getters that never fail on a missing member, and clean-ups of JSON texts.
struct TJSONHelpers {
  /// The first member named `ID`, which lives as long as `O`; nullptr when there is none.
  static const TJSONValue* GetJSONValue(const TJSONObject& O, std::string_view ID);
  /// The member's text ("null" for null); empty when it is absent.
  static std::string GetJSONProp(const TJSONObject& O, std::string_view ID);
  /// The same for an object's text, in which characters beyond ASCII read as "?".
  static std::string GetJSONProp(std::string_view JSON, std::string_view ID);
  /// 0 unless the member is a JSON number. A fraction is cut off; a number that does not fit throws EConvertError.
  static int GetJSONInt(const TJSONObject& O, std::string_view ID);
  static std::int64_t GetJSONInt64(const TJSONObject& O, std::string_view ID);
  static double GetJSONDouble(const TJSONObject& O, std::string_view ID);

  /// Cuts off what stands before the first "{" and behind the last "}".
  static std::string CleanUpJSON(std::string_view s);
  /// Removes every CR, LF and TAB.
  static std::string FixupJSON(std::string_view s);
  /// The text as the content of a JSON string.
  static std::string JSONEscape(std::string_view Text) { return EscapeJSONString(Text); }
  static std::string ToUTF8Escaped(std::string_view s) { return EscapeJSONString(s); }

  /// Exchange "." and "," with the separators of the global C++ locale.
  static std::string JSONToStrNum(std::string_view s);
  static std::string StrNumToJSON(std::string_view s);
  /// The shortest text with up to 15 significant digits, whatever the locale.
  static std::string FloatToJSON(double d);
};

inline std::string GetJSONPropCheck(const TJSONObject& O, std::string_view ID) {
  return TJSONHelpers::GetJSONProp(O, ID);
}
/// An index outside the array or the object throws EListError.
int GetArraySize(const TJSONArray& Array);
const TJSONValue& GetArrayItem(const TJSONArray& Array, int Index);
int GetObjectSize(const TJSONObject& Object);
const TJSONPair& GetObjectItem(const TJSONObject& Object, int Index);
/// Parses `Text`, in which characters beyond ASCII read as "?", into `Obj`; leaves `Obj` alone unless it is an object.
void ParseJSON(std::string_view Text, TJSONObject& Obj);

}  // namespace kalvern
