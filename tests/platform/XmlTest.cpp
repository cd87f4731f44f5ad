/*
 * Checks the XML reader on names, text, attributes and references, and on input that it must
 * refuse. A failed parse or a missing child gives an element that tests as false, so lookups can
 * be chained.
 */
#include "kalvern/platform/formats/Xml.h"
#include "tests/support/Scratch.h"

namespace kalvern::test {
namespace {

TEST(Xml, KeepsPrefixesOrderAndWhiteSpace) {
  const auto root = TXMLElement::Parse(
      "\xEF\xBB\xBF<?xml version='1.0'?>\n<r xmlns:p='u'><p:a k='' p:k='&lt;&#10;'> ä&amp;<!--no--><![CDATA[<]]>&#13;"
      "</p:a><a/><p:a> </p:a></r>\n");
  EXPECT_EQ(root.Name(), "r");
  const auto& first = root["p:a"];
  // Comments vanish and CDATA joins the text around it, while a carriage return written as a
  // reference survives.
  EXPECT_EQ(first.Text(), " ä&<\r");
  EXPECT_EQ(first.Attribute("p:k"), "<\n");
  EXPECT_TRUE(first.HasAttribute("k"));
  EXPECT_FALSE(first.HasAttribute("K"));
  ASSERT_EQ(root.Children("p:a").size(), 2);
  EXPECT_EQ(root.Children("p:a")[1]->Text(), " ");
  EXPECT_FALSE(root["A"]["deeper"]);
}

TEST(Xml, GivesNoElementForWhatIsNotXml) {
  std::string deep;
  // All opening tags come first, then all closing ones, which nests 200,000 elements correctly;
  // only the depth is at fault.
  for (const char* tag : {"<a>", "</a>"}) {
    for (int i = 0; i < 200'000; ++i) deep += tag;
  }
  for (const char* text : {"", "{}", "<a>", "<a></b>", "<a/><a/>", "<a k=1/>", deep.c_str()}) {
    EXPECT_FALSE(TXMLElement::Parse(text)) << std::string(text).substr(0, 20);
  }
}

TEST(Xml, ReadsAReferenceToNoXmlCharacterAsTheReplacementCharacter) {
  const auto root = TXMLElement::Parse(
      "<r k='&#0;&#x9;'>A&#0;B&#xD800;C&#xdfff;&#xFFFE;&#1114112;&#99999999999;&#x1F600;&#65;&#10;&lt;&#x26;#0;</r>");
  // 1114112 is one past the last code point, U+10FFFF. The result of &#x26; is not read again, so
  // "&#0;" stays as text.
  EXPECT_EQ(root.Text(), "A\uFFFDB\uFFFDC\uFFFD\uFFFD\uFFFD\uFFFD\U0001F600A\n<&#0;");
  EXPECT_EQ(root.Attribute("k"), "\uFFFD\t");
}

TEST(Xml, ExpandsNoDeclaredEntity) {
  const auto root =
      TXMLElement::Parse("<!DOCTYPE r [<!ENTITY a 'xx'><!ENTITY b SYSTEM 'file:///etc/passwd'>]><r>&a;&b;</r>");
  EXPECT_EQ(root.Text(), "&a;&b;");
}

}  // namespace
}  // namespace kalvern::test
