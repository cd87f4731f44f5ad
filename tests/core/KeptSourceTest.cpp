#include "kalvern/core/wire/KeptSource.h"
#include "tests/support/ServiceTest.h"
#include "tests/support/WriteBack.h"

namespace kalvern::test {
namespace {

TEST(KeptSource, MergesTheModelsFieldsIntoWhatWasRead) {
  const auto read =
      TJSONValue::Parse(R"({"a":1,"b":{"c":2,"d":3,"e":[4]},"f":"x","g":{"h":5},"a":6,"t":{"z":"Rome"}})");
  const struct {
    std::string Written;
    TFields Fields;
    std::string Sent;
  } cases[] = {
      // An object of both texts merges member by member; a field that the written text lacks goes.
      {R"({"b":{"c":7},"f":"y"})",
       {"b/c", "b/d", "f"},
       R"({"a":1,"b":{"c":7,"e":[4]},"f":"y","g":{"h":5},"t":{"z":"Rome"}})"},
      // A member that is not the model's stays as read even where the written text has it; a new one follows.
      {R"({"a":9,"n":true})", {}, R"({"a":1,"b":{"c":2,"d":3,"e":[4]},"f":"x","g":{"h":5},"t":{"z":"Rome"},"n":true})"},
      // A field that is the model's only when written stays when it is not.
      {R"({"t":{}})", {"t/z?"}, R"({"a":1,"b":{"c":2,"d":3,"e":[4]},"f":"x","g":{"h":5},"t":{"z":"Rome"}})"},
      {R"({"t":{"z":"Oslo"}})", {"t/z?"}, R"({"a":1,"b":{"c":2,"d":3,"e":[4]},"f":"x","g":{"h":5},"t":{"z":"Oslo"}})"},
      // A kept member that describes a value goes when the written value differs from the one read, and only then.
      {R"({"f":"y","b":{"c":7}})",
       {"f", "b/c", "g<f", "t/z<b/c|f"},
       R"({"a":1,"b":{"c":7,"d":3,"e":[4]},"f":"y","t":{}})"},
      {R"({"f":"x","b":{"c":2}})",
       {"f", "b/c", "g<f", "t/z<b/c|f"},
       R"({"a":1,"b":{"c":2,"d":3,"e":[4]},"f":"x","g":{"h":5},"t":{"z":"Rome"}})"},
      // A field goes also from an object that the written text lacks.
      {R"({})", {"g/h"}, R"({"a":1,"b":{"c":2,"d":3,"e":[4]},"f":"x","g":{},"t":{"z":"Rome"}})"},
      // A whole field replaces the object, and an array is never merged.
      {R"({"g":{"i":1},"b":{"e":[]}})",
       {"g", "b/e"},
       R"({"a":1,"b":{"c":2,"d":3,"e":[]},"f":"x","g":{"i":1},"t":{"z":"Rome"}})"},
  };
  TKeptJSON kept;
  kept.Keep(read);
  for (const auto& [written, fields, sent] : cases) {
    EXPECT_EQ(kept.Merge(TJSONText("{}", Trusted(written)), fields).Text(), sent) << written;
  }
  // Nothing kept: the written text goes as it is, layout included.
  const TJSONText own("{ \"a\": \"{}\" }\r\n", Tricky);
  EXPECT_EQ(TKeptJSON().Merge(own, {"a"}).Text(), own.Text());
}

TEST(KeptSource, KeepsElementsInTheirPlaceAndListsWhereTheyStood) {
  const auto feed = TXMLElement::Parse(
      "<feed xmlns='atom' xmlns:x='ex'><entry k='1'><a>1</a><x:b/><l n='1'/><l n='2'/><c/><a>2</a></entry></feed>");
  TKeptXML kept;
  kept.Keep(feed["entry"], feed);
  const auto sent = kept.Merge(TXMLText("<?xml version='1.0'?><entry xmlns='atom' k='2' w='3'><a>9</a><l n='3'/>"
                                        "<n>new</n></entry>"),
                               {"a", "l[]", "c"});
  // The first <a> is the model's and the second stays; the list goes where its first item stood; <c> was cleared.
  EXPECT_EQ(sent.Text(),
            "<?xml version='1.0'?><entry k='1' xmlns='atom' xmlns:x='ex' w='3'><a>9</a><x:b/><l n='3'/><a>2</a>"
            "<n>new</n></entry>");
}

TEST(KeptSource, DropsAKeptMemberOfAnElementWhenTheValueThatItDescribesChanges) {
  TKeptXML kept;
  kept.Keep(TXMLElement::Parse("<p n='1' uri='u'>+1<c code='IE'>Ireland</c><f>F</f></p>"));
  const TFields fields = {"@n", "c", "@uri<.", "c/@code<c", "f<c", "g/@k"};
  const std::pair<std::string, std::string> cases[] = {
      {"<p n='1'>+1<c>Ireland</c></p>", "<p n='1' uri='u'>+1<c code='IE'>Ireland</c><f>F</f></p>"},
      {"<p n='2'>+2<c>Ireland</c></p>", "<p n='2'>+2<c code='IE'>Ireland</c><f>F</f></p>"},
      {"<p n='1'>+1<c>France</c></p>", "<p n='1' uri='u'>+1<c>France</c></p>"},
      {"<p n='1'>+1</p>", "<p n='1' uri='u'>+1</p>"},
  };
  for (const auto& [written, sent] : cases) {
    EXPECT_EQ(kept.Merge(TXMLText("{}", Trusted(written)), fields).Text(), sent) << written;
  }
  // A field goes also from an element that the written text lacks.
  TKeptXML nested;
  nested.Keep(TXMLElement::Parse("<p><g k='1' j='2'/></p>"));
  EXPECT_EQ(nested.Merge(TXMLText("<p/>"), fields).Text(), "<p><g j='2'/></p>");
}

TEST(KeptSource, MergesOnlyIntoAnElementOfItsOwnKind) {
  const auto answer = TXMLElement::Parse("<rsp stat='fail'><err code='5'/></rsp>");
  TKeptXML kept;
  kept.Keep(answer);
  const TXMLText written("<entry xmlns='atom'><a>1</a></entry>");
  EXPECT_EQ(kept.Merge(written, {"a"}).Text(), written.Text());
}

TEST(KeptSource, TurnsAnAtomEntryInJSONBackIntoAtomWhateverItsNames) {
  TKeptXML kept;
  kept.KeepAtom(TJSONValue::Parse(R"({"gd$etag":"W/\"1'","title":{"$t":"a<b","type":"text"},
    "x><y":{"$t":"gone"},"link":[{"rel":"a' b='c"},{"rel":"d"}],"n":{"$t":null}})"),
                TJSONValue::Parse(R"({"xmlns":"atom","xmlns$gd":"g","other":"no"})"));
  const auto sent = kept.Merge(TXMLText("<entry><title>{}</title></entry>", "c&d"), {"title"});
  EXPECT_EQ(XMLLines(sent.Text()), XMLLines("<entry gd:etag='W/\"1&apos;' xmlns='atom' xmlns:gd='g'>"
                                            "<title type='text'>c&amp;d</title><link rel=\"a' b='c\"/><link rel='d'/>"
                                            "<n/></entry>"));
}

}  // namespace
}  // namespace kalvern::test
