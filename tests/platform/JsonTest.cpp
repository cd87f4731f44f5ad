/*
 * Checks that parsing keeps what a round trip needs and that text which breaks the grammar gives
 * an absent value instead of an exception. Absent values can be indexed further, so a lookup chain
 * needs no checks between its steps.
 */
#include "kalvern/platform/formats/Json.h"
#include "tests/support/Scratch.h"

namespace kalvern::test {
namespace {

TEST(Json, KeepsOrderAndNumberTexts) {
  const auto value =
      TJSONValue::Parse(R"( {"z": 1.50, "a": [true, null, "\u00e4\"\u0000"], "z": 12345678901234567890123 } )");
  EXPECT_EQ(value.ToString(), R"({"z":1.50,"a":[true,null,"ä\"\u0000"],"z":12345678901234567890123})");
  // Both "z" members are written back, but a lookup gives the first.
  EXPECT_EQ(value["z"].Text(), "1.50");
  EXPECT_TRUE(value["a"].At(0).IsTrue());
  EXPECT_FALSE(value["a"].At(1));
  EXPECT_TRUE(value["Z"]["deeper"].At(3).IsAbsent());
  EXPECT_THROW(value["a"].AsObject(), EInvalidCast);
  EXPECT_EQ(TJSONValue::Parse("\xEF\xBB\xBF-5e3").Text(), "-5e3");
}

TEST(Json, GivesNoValueForWhatIsNotJson) {
  // This text is well formed; it is refused for its depth alone.
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  for (const char* text : {"",      " ",       "<html>",   "{",         "{}x",         "{} {}", "1,2",  "1],[2",
                           "]",     "[1,]",    R"({"a"})", R"({"a":})", R"({"a":1,})", "[01]",  "[1.]", "[-]",
                           "[tru]", "[nulls]", "[1 2]",    "\"\xFF\"",  R"("\x")",     "[}",    "{]",   deep.c_str()}) {
    EXPECT_TRUE(TJSONValue::Parse(text).IsAbsent()) << std::string(text).substr(0, 20);
  }
}

TEST(Json, ReadsHalfOfASurrogatePairAsTheReplacementCharacter) {
  EXPECT_EQ(TJSONValue::Parse(R"("\ud83d\ud83d\ude00 \uDE00 \\ud83d \ud83d")").Text(),
            "\uFFFD\U0001F600 \uFFFD \\ud83d \uFFFD");
}

}  // namespace
}  // namespace kalvern::test
