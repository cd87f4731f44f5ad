#pragma once

#include <array>
#include <concepts>
#include <functional>

#include "kalvern/core/helpers/DateHelpers.h"
#include "kalvern/core/wire/EnumTable.h"
#include "kalvern/platform/classes/Collection.h"
#include "kalvern/platform/classes/StringList.h"
#include "kalvern/platform/classes/Strings.h"
#include "kalvern/platform/formats/Json.h"

namespace kalvern {

/// A member's name, or a path to it: {"location", "name"}. Nothing is read where an object on the path is missing.
struct TMemberPath {
  TMemberPath(const char* name) : Names{name} {}       // NOLINT(google-explicit-constructor)
  TMemberPath(std::string_view name) : Names{name} {}  // NOLINT(google-explicit-constructor)
  TMemberPath(const char* first, const char* second, const char* third = "", const char* fourth = "")
      : Names{first, second, third, fourth} {}

  std::array<std::string_view, 4> Names;
};

/// Has an item read itself.
inline constexpr auto ByFromJSON = [](auto& item, const TJSONObject& jo) { item.FromJSON(jo); };

/// Appends an item to `list` for each object in `array`, filled by `fill(item, object)`. False when it is no array.
template <class TFill = decltype(ByFromJSON)>
bool AppendList(auto& list, const TJSONArray& array, const TFill& fill = ByFromJSON) {
  for (const auto& element : array.Elements()) {
    if (element.IsObject()) std::invoke(fill, list.Add(), element);
  }
  return array.IsArray();
}

/// The same, but the items replace those of `list`, which stays as it was when `array` is no array.
template <class TFill = decltype(ByFromJSON)>
bool ReadList(auto& list, const TJSONArray& array, const TFill& fill = ByFromJSON) {
  if (array.IsArray()) list.Clear();
  return AppendList(list, array, fill);
}

/// Reads the members of a JSON object, one line for each:
///
///   MemberReader(jo).Read("label", Size).Read("width", Width).Read({"owner", "name"}, Owner);
///
/// An absent member empties a text, a number or a flag, unless the reader is Keeping(); it leaves a date, an object
/// or a list as it is. Null empties a text, makes a flag false and is absent for everything else.
class TMemberReader {
 public:
  explicit TMemberReader(const TJSONObject& jo) : FObject(&jo) {}

  /// From here on an absent member leaves its target as it is.
  [[nodiscard]] TMemberReader Keeping() const { return {*FObject, true, FStrict}; }
  /// From here on a number that is none throws EConvertError instead of reading as 0, and an object, an array or an
  /// element of another kind throws EInvalidCast instead of being passed over.
  [[nodiscard]] TMemberReader Strict() const { return {*FObject, FKeeping, true}; }
  /// A reader of a nested object, with the same policies; it reads nothing when there is no such object.
  [[nodiscard]] TMemberReader In(TMemberPath path) const { return {Object(path), FKeeping, FStrict}; }

  /// Reads by the target's type: a text; a number, from a JSON number or string; a flag, true for the literal true
  /// alone; an ISO date; a string list or a collection, replaced by an array; an object that has FromJSON.
  template <class T>
  const TMemberReader& Read(TMemberPath path, T& target) const {
    if constexpr (std::same_as<T, std::string>) {
      if (const auto* value = Present(path)) target = value->Text();
    } else if constexpr (std::same_as<T, bool>) {
      if (const auto* value = Present(path)) target = value->IsTrue();
    } else if constexpr (std::is_arithmetic_v<T>) {
      if (const auto* value = Scalar(path)) {
        target = FStrict && *value ? StrTo<T>(value->Text()) : TryStrTo<T>(value->Text()).value_or(0);
      }
    } else if constexpr (std::same_as<T, TDateTime>) {
      Read(path, target, [](std::string_view text) { return TDateHelpers::IsoToDateTime(text); });
    } else if constexpr (std::same_as<T, TStringList>) {
      const auto& array = Array(path);
      if (array.IsArray()) target.Clear();
      for (const auto& element : array.Elements()) target.Add(element.Text());
    } else if constexpr (requires(const TJSONObject& jo) { target.FromJSON(jo); }) {
      if (const auto& object = Object(path); object.IsObject()) target.FromJSON(object);
    } else {
      List(path, target, ByFromJSON);
    }
    return *this;
  }

  /// Stores `convert(text)`. An absent member is the empty text, and a date is only read from a text that is not empty.
  template <class T>
  const TMemberReader& Read(TMemberPath path, T& target, const std::invocable<std::string> auto& convert) const {
    const auto* value = Scalar(path);
    if (value && !(std::same_as<T, TDateTime> && value->Text().empty())) target = convert(value->Text());
    return *this;
  }

  /// Reads an enumeration; a text outside the table gives `otherwise`, or leaves the target when there is none.
  template <class T, std::size_t Rows>
  const TMemberReader& Read(TMemberPath path, T& target, const TEnumText<T> (&table)[Rows],
                            std::type_identity_t<std::optional<T>> otherwise = {}) const {
    return Read(path, target,
                [&](std::string_view text) { return EnumOf(table, text).value_or(otherwise.value_or(target)); });
  }

  /// Replaces the items of `list` when the member is an array; `fill(item, object)` reads each.
  const TMemberReader& List(TMemberPath path, auto& list, const auto& fill) const {
    const auto& array = Array(path);
    if (FStrict) {
      for (const auto& element : array.Elements()) element.AsObject();
    }
    ReadList(list, array, fill);
    return *this;
  }

  /// Calls `use(value)` when the member is present and not null.
  const TMemberReader& With(TMemberPath path, const std::invocable<const TJSONValue&> auto& use) const {
    if (const auto* value = Find(path); value && *value) use(*value);
    return *this;
  }

 private:
  TMemberReader(const TJSONObject& jo, bool keeping, bool strict) : FObject(&jo), FKeeping(keeping), FStrict(strict) {}

  /// The member, which may be absent; nullptr when the object that should hold it is missing.
  const TJSONValue* Find(TMemberPath path) const;
  /// The same, and nullptr also when the policy leaves the target alone.
  const TJSONValue* Scalar(TMemberPath path) const;
  /// As Scalar, but null is no absent member.
  const TJSONValue* Present(TMemberPath path) const;
  const TJSONValue& Object(TMemberPath path) const;
  const TJSONValue& Array(TMemberPath path) const;

  const TJSONObject* FObject;
  bool FKeeping = false, FStrict = false;
};

inline TMemberReader MemberReader(const TJSONObject& jo) { return TMemberReader(jo); }

/// For a flag that may also come as the string "true".
inline bool IsTrueText(std::string_view text) { return text == "true"; }

}  // namespace kalvern
