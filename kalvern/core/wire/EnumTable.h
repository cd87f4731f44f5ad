#pragma once

#include <optional>
#include <string_view>

namespace kalvern {

/// One row of the table that serves an enumeration for reading and for writing:
///
///   constexpr TEnumText<TStatus> Statuses[] = {{stTentative, "tentative"}, {stCancelled, "cancelled"}};
template <class TEnum>
struct TEnumText {
  TEnum Value;
  std::string_view Text;
};

/// The text of `value`; empty when the table lacks it.
template <class TEnum, std::size_t Rows>
constexpr std::string_view TextOf(const TEnumText<TEnum> (&table)[Rows], TEnum value) {
  for (const auto& row : table) {
    if (row.Value == value) return row.Text;
  }
  return {};
}

/// The value with exactly that text, if the table has one.
template <class TEnum, std::size_t Rows>
constexpr std::optional<TEnum> EnumOf(const TEnumText<TEnum> (&table)[Rows], std::string_view text) {
  for (const auto& row : table) {
    if (row.Text == text) return row.Value;
  }
  return std::nullopt;
}

}  // namespace kalvern
