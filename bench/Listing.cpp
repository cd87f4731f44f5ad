// Listing a large drive against a small one.
#include <algorithm>
#include <numeric>
#include <random>
#include <span>

#include "Harness.h"
#include "kalvern/storage/gdrive/VOVizodGDrive.h"

namespace kalvern::bench {
namespace {

/// A Google Drive of `count` items, a tenth of them folders, which the server lists in shuffled order.
class TShuffledDrive : public gdrive::TKoxQelGDrive {
 public:
  explicit TShuffledDrive(int count) : FOrder(count) {
    FToken_Access = std::to_string(count);
    // Seeded with the count, so that each run of the benchmark lists the same tree in the same
    // order.
    std::mt19937 random(count);
    std::iota(FOrder.begin(), FOrder.end(), 0);
    std::shuffle(FOrder.begin(), FOrder.end(), random);
    const auto write = [&](TJSONText& to, int id) {
      // Items 0 to 9 lie in the root. Another item draws a parent with a lower number than its
      // own, and below count / 10, so that the parent is a folder and no cycle can arise: of
      // 10,000 items, item 500 draws from 0 to 499 and item 5,000 from 0 to 999.
      const auto parent = id < 10 ? 0 : random() % std::min(id, count / 10);
      to.Add(R"({"id":"item-{}","title":"Item {}","mimeType":"{}","labels":{"trashed":false},)", id, id,
             id < count / 10 ? gdrive::FolderMimeType : "text/plain")
          .Add(R"("modifiedDate":"2014-05-06T10:20:30.000Z","parents":[{"id":"item-{}","isRoot":{}}]})", parent,
               id < 10);
    };
    // One file for each page of 1,000 items, named by count and first index, so that the two
    // drives don't overwrite each other. 10,000 items make ten pages; the last begins at 9,000 and
    // has no nextLink, which ends the listing.
    for (int first = 0; first < count; first += 1000) {
      TJSONText page("{");
      page.AddIf(first + 1000 < count, R"("nextLink":"{}/page-{}-{}?",)", Server, count, first + 1000);
      page.Add(R"("items":[)").AddEach(std::span(FOrder).subspan(first, 1000), ",", write).Add("]}");
      TFileStream(Folder + TAddress("/page-{}-{}", count, first).Text(), TFileStream::TMode::Create).Write(page.Text());
    }
  }

  double Listing() {
    // Each round builds the whole tree anew; clearing it and counting its items stay outside the
    // measured time.
    Drive().Clear();
    const double seconds = Seconds([&] { GetDriveInfo(); });
    std::size_t count = 0;
    for (const auto* item = &Drive()[0]; item; item = item->GetNext()) ++count;
    Require(count == FOrder.size(), "The listing");
    return seconds;
  }

 private:
  std::vector<int> FOrder;
};

}  // namespace

void DriveListing() {
  TShuffledDrive large(100'000), small(10'000);
  // Ten times the items should take about ten times as long if the work grows linearly; 11 leaves
  // a tenth for the rest.
  Compare(
      "Google Drive, 100,000 : 10,000 items", 11, [&] { return large.Listing(); }, [&] { return small.Listing(); },
      TBound::AtMost, 11);
}

}  // namespace kalvern::bench
