/*
 * Checks how photo files get their names and how a mask is resolved: a title becomes one plain
 * name, a folder gives each path out once, and a mask lists files.
 */
#include "kalvern/core/photos/PhotoFiles.h"
#include "kalvern/platform/system/PrivateFiles.h"
#include "tests/support/ServiceTest.h"

namespace kalvern::test {
namespace {

TEST(PhotoFilesTest, MakesOnePlainNameOfAnyTitle) {
  using namespace std::string_literals;
  // Title, extension, id and expected name. The id serves only when the title is empty; in the
  // last row the first ä would end at byte 201 and is dropped whole, not cut in half.
  const std::string cases[][4] = {
      {"Sea view ä", ".jpg", "7", "Sea view ä.jpg"},
      {"../x", ".jpg", "7", ".._x.jpg"},
      {"/etc\\x\0y"s, ".a\0"s, "7", "_etc_x_y.a_"},
      {"", ".jpg", "../7", ".._7.jpg"},
      {".", ".", "7", "_.."},
      {"", "", "", "_"},
      {std::string(199, 'a') + "ää", ".jpg", "7", std::string(199, 'a') + ".jpg"},
  };
  for (const auto& [title, extension, id, name] : cases) EXPECT_EQ(PlainFileName(title, extension, id), name);
}

TEST(PhotoFilesTest, GivesNoPathTwice) {
  const TScratchFolder scratch;
  TDownloadFolder folder(scratch.Path("a/b"));
  TLines names;
  for (int i = 0; const char* name : {"Sea(2).jpg", "Sea.jpg", "sea.JPG", "Sea.jpg", "Sea(3).jpg"}) {
    names.push_back(ReplaceAll(folder.PathFor(name, i++), scratch.Path("a/b/"), ""));
  }
  // sea.JPG collides with Sea.jpg regardless of case, and its number 2 gives sea(2).JPG, which is
  // taken too, so the number is added again.
  EXPECT_THAT(names, ElementsAre("Sea(2).jpg", "Sea.jpg", "sea(2)(2).JPG", "Sea(3).jpg", "Sea(3)(4).jpg"));
  EXPECT_THAT(scratch.Names("a"), ElementsAre("b"));
}

TEST(PhotoFilesTest, ListsTheFilesOfAMask) {
  const TScratchFolder scratch;
  ForceDirectories(scratch.Path("folder.jpg"));
  const auto b = scratch.Write("b.JPG", ""), a = scratch.Write("a[1].jpg", ""), c = scratch.Write("c", "");
  EXPECT_THAT(FilesMatching(scratch.Path("*.jpg")), ElementsAre(a, b));
  // The mask *.* takes c, which has no dot, but not the folder.
  EXPECT_THAT(FilesMatching(scratch.Path("*.*")), ElementsAre(a, b, c));
  EXPECT_THAT(FilesMatching(scratch.Path("?[1].jpg")), ElementsAre(a));
  EXPECT_THAT(FilesMatching(scratch.Path("missing/*")), IsEmpty());
}

}  // namespace
}  // namespace kalvern::test
