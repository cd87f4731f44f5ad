/*
 * Pins down how collections, string lists and components hold, copy and release what they contain.
 * A nested item reaches its owner by climbing from its collection to that collection's owner, and
 * components and their owners drop their links to each other on destruction.
 */
#include "kalvern/platform/classes/Collection.h"
#include "tests/support/Scratch.h"

namespace kalvern::test {
namespace {

struct TNode : TCollectionItem {
  std::string ID;
  TCollection<TNode> Children{this};
};

TEST(Collection, KeepsAddressesAndLinks) {
  TComponent owner;
  TCollection<TNode> list(&owner);
  auto& first = list.Add();
  first.ID = "5";
  // Each insert at 0 moves first up by one, to 100, and the delete takes it back to 99. That
  // leaves 100 items, so 100 is the first index out of range.
  for (int i = 0; i < 100; ++i) list.Insert(0);
  list.Delete(0);
  EXPECT_EQ(list.Find(5), &first);
  EXPECT_EQ(first.Index(), 99);
  EXPECT_EQ(first.Children.Add().FindOwner<TComponent>(), &owner);
  EXPECT_THROW(list[100], EListError);
  EXPECT_THROW(list.Insert(-1), EListError);
}

TEST(Collection, CopiesItemsButNeverOwners) {
  TCollection<TNode> list;
  list.Add().Children.Add().Children.Add().ID = "deep";
  auto copy = list;
  EXPECT_EQ(copy[0].Children[0].FindOwner<TNode>(), &copy[0]);
  copy = copy[0].Children;  // the source goes with the items that it replaces
  EXPECT_EQ(copy[0].Children[0].ID, "deep");
  EXPECT_EQ(copy.GetOwner(), nullptr);
  // The target lies inside its own source, so the list must be copied before the old children go;
  // "deep" ends one level lower.
  copy[0].Children = copy;
  EXPECT_EQ(copy[0].Children[0].Children[0].ID, "deep");
}

TEST(StringList, FindsNamesInAnyCase) {
  TStringList list{"Code=a=b", "code=second", "plain"};
  EXPECT_EQ(list.Value("CODE") + list.Value("plain"), "a=b");
  // An empty value removes only the first match, so the second "code" stays.
  list.SetValue("code", "");
  list.SetValue("new", "1");
  EXPECT_EQ(list, (TStringList{"code=second", "plain", "new=1"}));
}

TEST(StringList, ReadsTheCommaTextThatItWrites) {
  const TStringList list{"a", "b c", "say \"x\",", "", "d", ""};
  EXPECT_EQ(list.CommaText(), R"(a,"b c","say ""x"",",,d,)");
  TStringList read;
  read.SetCommaText(list.CommaText());
  EXPECT_EQ(read, list);
  // Blanks separate items too, and an unclosed quote runs to the end of the text.
  read.SetCommaText(" sea, sun  sand,\"open");
  EXPECT_EQ(read, (TStringList{"sea", "sun", "sand", "open"}));
}

TEST(Component, MayOutliveItsOwner) {
  auto owner = std::make_unique<TComponent>();
  const TComponent child(owner.get());
  { const TComponent gone(owner.get()); }
  EXPECT_THAT(owner->Components(), testing::ElementsAre(&child));
  owner.reset();
  EXPECT_EQ(child.Owner(), nullptr);
}

}  // namespace
}  // namespace kalvern::test
