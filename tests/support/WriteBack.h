#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kalvern/platform/formats/Json.h"
#include "kalvern/platform/formats/Xml.h"

namespace kalvern::test {

/// One change to a model that was read, and the one place where the object sent back differs from the object read:
/// `From` in the read text becomes `To`.
template <class TItem>
struct TWriteBackRow {
  std::string Field;
  std::function<void(TItem&)> Change;
  std::string From, To;
};

/// The read text with the row's change, which must touch it exactly once.
template <class TItem>
std::string Changed(std::string text, const TWriteBackRow<TItem>& row) {
  const auto at = text.find(row.From);
  EXPECT_TRUE(at != std::string::npos && text.find(row.From, at + 1) == std::string::npos) << row.Field;
  return at == std::string::npos ? text : text.replace(at, row.From.size(), row.To);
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
