/*
 * Runs one set of tests over the drive classes that supply a script, through their common
 * interface TVOVizodStorage. The fixture lists the tree before a test starts; the test then lets
 * the script expect a request, calls the storage and compares the tree, written as one line of
 * text. Drives may report a failure by throwing or by returning, so calls where they differ are
 * wrapped in Thrown.
 */
#pragma once

#include <sys/stat.h>

#include <filesystem>

#include "tests/support/ServiceTest.h"

namespace kalvern::test {

/// The tree below `items` as "Docs/[inner.txt:5] top.txt:3".
inline std::string Tree(const TCloudItems& items) {
  TLines texts;
  for (const auto& item : items) {
    EXPECT_EQ(item.ParentFolder(), items.Folder());
    // A folder without a list and one with an empty list both come out as "/[]".
    const auto below = item.Folder ? Tree(*item.Folder) : "";
    texts.push_back(item.FileName + (item.ItemType == ciFolder ? "/[" + below + ']' : ':' + std::to_string(item.Size)));
  }
  return Join(texts, " ");
}

/// What every drive does alike. A drive joins with INSTANTIATE_TYPED_TEST_SUITE_P(Box, DriveBehaviour, TBoxScript).
///
/// `TScript` names the drive's class as TDrive and an error answer as Refusal, and scripts the exact requests of:
/// - List(service), for the tree "Docs/[inner.txt:5] top.txt:3", and ListAgain(service) where a drive that has listed
///   before asks less;
/// - CreateFolder(service), of "New" in Docs;
/// - Upload(service), of "up.txt" with the content "hello" into Docs;
/// - Delete(service), of top.txt;
/// - Download(service), of top.txt, which gives the expectation that the suite answers.
/// A drive that throws for a listing that it could not read whole declares ThrowsWhenUnlisted; the others tell it by
/// LastError.
template <class TScript>
class DriveBehaviour : public ServiceTest<typename TScript::TDrive> {
 protected:
  // Storage is already bound here, since member initializers run before the body. Without this
  // listing Docs and Top would have nothing to index.
  DriveBehaviour() {
    TScript::List(this->Service);
    Storage.GetDriveInfo();
  }

  // Looked up anew at each call, because a listing replaces the items. The indexes rely on the
  // scripted order, Docs before top.txt.
  TCloudItem* Docs() { return &Storage.Drive()[0]; }
  TCloudItem* Top() { return &Storage.Drive()[1]; }

  TVOVizodStorage& Storage = this->Component;
  const std::string Listed = "Docs/[inner.txt:5] top.txt:3";
};

TYPED_TEST_SUITE_P(DriveBehaviour);

TYPED_TEST_P(DriveBehaviour, ListsTheTreeAnewEachTime) {
  EXPECT_EQ(Tree(this->Storage.Drive()), this->Listed);
  EXPECT_EQ(this->Top()->CloudStorage(), &this->Storage);
  // Nothing is scripted for the second listing, so the refusal answers it. The old tree has to be
  // gone afterwards rather than pass for a current one.
  this->Service.Otherwise({401, TypeParam::Refusal});
  Thrown([&] { this->Storage.GetDriveInfo(); });
  EXPECT_EQ(Tree(this->Storage.Drive()), "");
}

TYPED_TEST_P(DriveBehaviour, PutsNewItemsIntoTheTree) {
  TypeParam::CreateFolder(this->Service);
  const auto* folder = this->Storage.CreateFolder(this->Docs(), "New");
  TypeParam::Upload(this->Service);
  const auto* file = this->Storage.Upload(this->Docs(), this->Folder.Write("up.txt", "hello"));
  ASSERT_EQ(Tree(this->Storage.Drive()), "Docs/[inner.txt:5 New/[] up.txt:5] top.txt:3");
  // `folder` was obtained before the upload added an item to the same list, so this also shows
  // that a growing list does not move its items.
  EXPECT_EQ(folder, &(*this->Docs()->Folder)[1]);
  EXPECT_EQ(file, &(*this->Docs()->Folder)[2]);
}

TYPED_TEST_P(DriveBehaviour, DeletesAtTheServiceOnly) {
  TypeParam::Delete(this->Service);
  EXPECT_TRUE(this->Storage.Delete(this->Top()));
  // The deleted top.txt stays in the tree, so a caller sees it until the next listing.
  EXPECT_EQ(Tree(this->Storage.Drive()), this->Listed);
}

TYPED_TEST_P(DriveBehaviour, ReplacesTheTargetOnlyByAWholeDownload) {
  const auto target = this->Folder.Write("target", "old");
  TypeParam::Download(this->Service).Reply(404, TypeParam::Refusal);
  EXPECT_FALSE(this->Storage.Download(this->Top(), target));
  // Both cuts happen while the target still holds "old", so a partial "ab" written over it would
  // show.
  for (const auto end : {CutInBody, CutWithoutLength}) {
    TypeParam::Download(this->Service).Reply("ab").End(end);
    EXPECT_THAT(Thrown([&] { this->Storage.Download(this->Top(), target); }), HasSubstr("Cannot open URL"));
    EXPECT_EQ(this->Folder.Read("target"), "old");
  }

  // The length 3 keeps the zero byte; without it the string would end after "a". An empty body is
  // a whole download too and must leave the target empty.
  for (const auto& content : {std::string("a\0c", 3), std::string()}) {
    TypeParam::Download(this->Service).Reply(content);
    EXPECT_TRUE(this->Storage.Download(this->Top(), target));
    EXPECT_EQ(this->Folder.Read("target"), content);
  }
  // The failed downloads must leave no partial file beside the target.
  EXPECT_THAT(this->Folder.Names(), ElementsAre("target"));
}

TYPED_TEST_P(DriveBehaviour, TakesNoRefusalForAResult) {
  const auto file = this->Folder.Write("up.txt", "hello");
  for (const int status : {400, 401, 500}) {
    this->Service.Otherwise({status, TypeParam::Refusal});
    // Some drives throw where others give nothing.
    Thrown([&] { EXPECT_EQ(this->Storage.CreateFolder(this->Docs(), "New"), nullptr); });
    Thrown([&] { EXPECT_EQ(this->Storage.Upload(this->Docs(), file), nullptr); });
    EXPECT_FALSE(this->Storage.Delete(this->Top()));
    EXPECT_FALSE(this->Storage.TestTokens());
  }
  EXPECT_EQ(Tree(this->Storage.Drive()), this->Listed);
}

TYPED_TEST_P(DriveBehaviour, SendsNothingForWhatIsNotThere) {
  const auto missing = this->Folder.Path("missing"), folder = this->Folder.Path(), fifo = this->Folder.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::tuple<std::string, int, std::string> unreadable[] = {
      {missing, ENOENT, "Cannot read file \"" + missing + "\". No such file or directory"},
      {folder, EISDIR, "Cannot read file \"" + folder + "\". Is a directory"},
      // Neither may hold the upload: a FIFO without a writer, a device without end.
      {fifo, EINVAL, "Cannot read file \"" + fifo + "\". Invalid argument"},
      {"/dev/zero", EINVAL, "Cannot read file \"/dev/zero\". Invalid argument"},
  };
  for (const auto& [file, error, detail] : unreadable) {
    EXPECT_EQ(Thrown([&] { EXPECT_EQ(this->Storage.Upload(this->Docs(), file), nullptr); }), "(nothing thrown)");
    EXPECT_EQ(std::tuple(this->Storage.LastError(), this->Storage.LastErrorDetail()), std::tuple(error, detail));
  }
  // Removed so that the folder is empty at the end, which shows that the download of null created
  // no target.
  std::filesystem::remove(fifo);
  EXPECT_FALSE(this->Storage.Delete(nullptr));
  EXPECT_FALSE(this->Storage.Download(nullptr, this->Folder.Path("target")));
  EXPECT_THAT(this->Folder.Names(), IsEmpty());
}

TYPED_TEST_P(DriveBehaviour, NeverGivesAListingThatFailedForAWholeOne) {
  const auto requests = this->Service.Requests().size();  // those of the whole listing
  const std::string page = "<html><body>Service Unavailable</body></html>";
  const TReply faults[] = {
      {503, "", {"Retry-After: 30"}},
      {429, TypeParam::Refusal, {"Retry-After: 30"}},
      {500, page},
      {401, TypeParam::Refusal},
      {200, page},  // a proxy's
      {200, "ab", {}, CutInBody},
  };
  // Breaks each request of the listing in turn with each fault: a listing of two requests gives 2
  // * 6 = 12 rounds. Each round takes a fresh drive, so nothing listed earlier can hide the
  // failure.
  for (std::size_t request = 0; request < requests; ++request) {
    for (const auto& fault : faults) {
      const auto row = "request " + std::to_string(request) + " answers " + std::to_string(fault.Status);
      TExposed<typename TypeParam::TDrive> drive;
      this->Watch(drive);
      drive.FToken_Access = "acc3ss";
      TypeParam::List(this->Service);
      ASSERT_TRUE(this->Service.BreakAt(request, fault));
      const auto thrown = Thrown([&] { drive.GetDriveInfo(); });
      // The cut answer throws for every drive, so it is sorted out before the branches that depend
      // on how a drive reports a bad answer.
      if (fault.End == CutInBody) {
        EXPECT_THAT(thrown, HasSubstr("Cannot open URL")) << row;
      } else if constexpr (requires { TypeParam::ThrowsWhenUnlisted; }) {
        EXPECT_THAT(thrown, HasSubstr("No drive info returned")) << row;
      } else {
        EXPECT_EQ(thrown, "(nothing thrown)") << row;
        EXPECT_EQ(drive.LastError(), heInvalidAnswer) << row;
        EXPECT_THAT(drive.LastErrorDetail(), HasSubstr("HTTP " + std::to_string(fault.Status))) << row;
        EXPECT_THAT(drive.LastErrorDetail(), Not(HasSubstr(R"(folder "")"))) << row << ": a root that has no name";
      }
      this->Service.Verify();

      if constexpr (requires { TypeParam::ListAgain(this->Service); }) {
        // After a break at request 0 the drive has listed nothing yet and must ask for everything;
        // after a later break it may ask less.
        request == 0 ? TypeParam::List(this->Service) : TypeParam::ListAgain(this->Service);
      } else {
        TypeParam::List(this->Service);
      }
      // The same drive must recover: items left from the broken listing would show in the tree,
      // and a stale error in LastError.
      EXPECT_EQ(Thrown([&] { drive.GetDriveInfo(); }), "(nothing thrown)") << row;
      EXPECT_EQ(Tree(drive.Drive()), this->Listed) << row;
      EXPECT_EQ(drive.LastError(), 0) << row;
    }
  }
}

// GoogleTest requires each TYPED_TEST_P of the suite to be named here, so a new test has to be
// added to this list.
REGISTER_TYPED_TEST_SUITE_P(DriveBehaviour, NeverGivesAListingThatFailedForAWholeOne, ListsTheTreeAnewEachTime,
                            PutsNewItemsIntoTheTree, DeletesAtTheServiceOnly, ReplacesTheTargetOnlyByAWholeDownload,
                            TakesNoRefusalForAResult, SendsNothingForWhatIsNotThere);

}  // namespace kalvern::test
