/*
 * Edits recorded request texts and compares JSON and XML documents for tests of what is written
 * back after a read. The comparisons parse both texts and walk the trees recursively, adding to
 * one list that the outermost call owns; an empty list means that nothing was lost. Failures while
 * editing are reported through the running test and do not stop it.
 */
#include "tests/support/WriteBack.h"

#include <algorithm>

namespace kalvern::test {
namespace {

// Empty text counts as blank too, so an element without text adds no text line.
bool IsBlank(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

void AddLines(std::vector<std::string>& lines, const TXMLElement& element, const std::string& indent) {
  lines.push_back(indent + '<' + element.Name());
  for (const auto& [name, value] : element.Attributes()) lines.push_back(indent + "  @" + name + '=' + value);
  if (!IsBlank(element.Text())) lines.push_back(indent + "  " + element.Text());
  for (const auto& child : element.Children()) AddLines(lines, child, indent + "  ");
}

void AddLost(std::vector<std::string>& lost, const TJSONValue& read, const TJSONValue& written, const std::string& at) {
  // Elements pair by position and add nothing to the path, so a member lost from two elements is
  // listed twice under the same path.
  for (std::size_t index = 0; const auto& element : read.Elements()) {
    AddLost(lost, element, written.At(index++), at);
  }
  for (const auto& [name, value] : read.Members()) {
    if (written[name].IsAbsent()) {
      lost.push_back(at + name);
    } else {
      AddLost(lost, value, written[name], at + name + '/');
    }
  }
}

void AddLost(std::vector<std::string>& lost, const TXMLElement& read, const TXMLElement& written,
             const std::string& at) {
  // An attribute whose value changed counts as lost, but a change in an element's text is not
  // reported.
  for (const auto& [name, value] : read.Attributes()) {
    if (!written.HasAttribute(name) || written.Attribute(name) != value) lost.push_back(at + '@' + name);
  }
  std::vector<std::string> seen;
  for (const auto& child : read.Children()) {
    // Repeated names pair by their order among siblings of that name, whatever stands between
    // them: the third "entry" has index 2, is compared with same[2] and is reported as "entry[3]",
    // while the first carries no number.
    const auto index = std::ranges::count(seen, child.Name());
    seen.push_back(child.Name());
    const auto same = written.Children(child.Name());
    const auto path = at + child.Name() + (index > 0 ? '[' + std::to_string(index + 1) + ']' : "");
    if (index < std::ssize(same)) {
      AddLost(lost, child, *same[index], path + '/');
    } else {
      lost.push_back(path);
    }
  }
}

// Splits at each gap, so "1<*>2" gives "1" and "2", and a text without a gap gives itself; the
// result is never empty, which makes froms[0] valid. The views point into the caller's text, which
// must outlive them.
std::vector<std::string_view> Places(std::string_view text) {
  constexpr std::string_view gap = "<*>";
  std::vector<std::string_view> places;
  for (auto at = text.find(gap); at != std::string_view::npos; at = text.find(gap)) {
    places.push_back(text.substr(0, at));
    text.remove_prefix(at + gap.size());
  }
  places.push_back(text);
  return places;
}

}  // namespace

std::string Changed(std::string text, std::string_view field, std::string_view from, std::string_view to) {
  const auto froms = Places(from), tos = Places(to);
  EXPECT_EQ(froms.size(), tos.size()) << field;
  auto at = text.find(froms[0]);
  EXPECT_TRUE(at != std::string::npos && text.find(froms[0], at + 1) == std::string::npos) << field;
  for (std::size_t place = 0; place < std::min(froms.size(), tos.size()); ++place) {
    at = text.find(froms[place], at);
    if (at == std::string::npos) {
      ADD_FAILURE() << field << ": no " << froms[place];
      break;
    }
    text.replace(at, froms[place].size(), tos[place]);
    // Searching resumes behind the replacement, so inserted text is never matched: with "1<*>2" to
    // "2<*>3", "1,2" becomes "2,3".
    at += tos[place].size();
  }
  return text;
}

std::string XMLLines(std::string_view xml) {
  std::vector<std::string> lines;
  AddLines(lines, TXMLElement::Parse(xml), "");
  std::string text;
  for (const auto& line : lines) text.append(line).push_back('\n');
  return text;
}

std::vector<std::string> LostJSON(std::string_view read, std::string_view written) {
  std::vector<std::string> lost;
  AddLost(lost, TJSONValue::Parse(read), TJSONValue::Parse(written), "");
  return lost;
}

std::vector<std::string> LostXML(std::string_view read, std::string_view written) {
  std::vector<std::string> lost;
  AddLost(lost, TXMLElement::Parse(read), TXMLElement::Parse(written), "");
  return lost;
}

}  // namespace kalvern::test
