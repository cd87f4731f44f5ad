#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kalvern/platform/formats/Json.h"
#include "kalvern/platform/formats/Xml.h"

namespace kalvern::test {

/// One change to a model that was read, and where the object sent back differs from the object read: `From` in the
/// read text becomes `To`. A "<*>" in both stands for what stays between two places that the change touches.
template <class TItem>
struct TWriteBackRow {
  std::string Field;
  std::function<void(TItem&)> Change;
  std::string From, To;
};

/// `text` with `from` made `to`; the first place must occur exactly once, and each later one after it.
std::string Changed(std::string text, std::string_view field, std::string_view from, std::string_view to);

template <class TItem>
std::string Changed(std::string text, const TWriteBackRow<TItem>& row) {
  return Changed(std::move(text), row.Field, row.From, row.To);
}

/// JSON without its layout.
inline std::string CompactJSON(std::string_view json) { return TJSONValue::Parse(json).ToString(); }

/// An XML element as a line for each element, attribute and text that is not blank, indented by depth, so that two
/// documents compare without their layout and their quotes and a difference shows where it is.
std::string XMLLines(std::string_view xml);

/// The names of the members of a JSON object, and of the elements and attributes below an XML element, with their
/// paths ("start/timeZone", "gd:email/@displayName"), that `read` has and `written` lacks.
std::vector<std::string> LostJSON(std::string_view read, std::string_view written);
std::vector<std::string> LostXML(std::string_view read, std::string_view written);

}  // namespace kalvern::test
