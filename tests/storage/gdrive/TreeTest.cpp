/*
 * Checks the order in which a GDrive listing becomes a tree, whatever order its items arrive in.
 * TBuiltDrive turns pairs of id and parent into items and hands them straight to RestructureInfo,
 * without a scripted request. The walk by GetNext is then compared with ByPasses, a slow reference
 * that shares no code with the drive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "kalvern/storage/gdrive/VOVizodGDrive.h"

namespace kalvern::gdrive {
namespace {

// Ids start at 0, so no item has this one. ByPasses relies on that when it marks a placed item
// with it.
constexpr int Root = -1;

struct TListed {
  int ID, Parent;
};

/// The ids of a depth-first walk, each with its depth.
using TWalk = std::vector<std::pair<int, int>>;

struct TBuiltDrive : TKoxQelGDrive {
  explicit TBuiltDrive(const std::vector<TListed>& listing) {
    std::vector<std::unique_ptr<TGDriveItem>> items;
    for (const auto& listed : listing) {
      auto& item = *items.emplace_back(std::make_unique<TGDriveItem>());
      item.ID = std::to_string(listed.ID);
      item.ParentID = std::to_string(listed.Parent);
      item.ParentRoot = listed.Parent == Root;
    }
    RestructureInfo(std::move(items), false);
  }

  TGDriveItem* First() { return GDrive().Count() > 0 ? &GDrive()[0] : nullptr; }
};

/// The order by its definition: pass after pass, each item whose parent is in the tree becomes its last child.
TWalk ByPasses(std::vector<TListed> listing) {
  TWalk tree;
  for (const auto& item : listing) {
    if (item.Parent == Root) tree.emplace_back(item.ID, 0);
  }
  // An item may come before its parent in the listing and then waits for a later pass, so passes
  // repeat until one adds nothing. Items in a circle or below a missing parent never find a place
  // and stay out.
  for (std::size_t before = 0; before != tree.size();) {
    before = tree.size();
    for (auto& item : listing) {
      const auto parent = std::ranges::find(tree, item.Parent, &TWalk::value_type::first);
      if (parent == tree.end()) continue;
      // The parent's subtree ends at the first node that is no deeper than the parent. In (0,0)
      // (1,1) (2,0) a new child of 0 goes in before (2,0).
      const auto behind =
          std::find_if(parent + 1, tree.end(), [&](auto node) { return node.second <= parent->second; });
      tree.insert(behind, {item.ID, parent->second + 1});
      item.Parent = Root;  // placed
    }
  }
  return tree;
}

TEST(GDriveTree, HasTheOrderOfRepeatedPasses) {
  std::mt19937 random(1);
  const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
  for (int round = 0; round < 300; ++round) {
    std::vector<TListed> listing;
    for (int id = 0; id < 60; ++id) {
      // Now and then a parent that makes a circle or is missing, and an item that two pages hold.
      listing.push_back({id, below(10) == 0 ? below(70) : below(id + 1) - 1});
      if (below(10) == 0) listing.push_back(listing.back());
    }
    std::ranges::shuffle(listing, random);

    TBuiltDrive drive(listing);
    TWalk walk;
    for (const auto* item = drive.First(); item; item = item->GetNext()) {
      int depth = 0;
      for (const auto* folder = item->ParentFolder(); folder; folder = folder->ParentFolder()) ++depth;
      walk.emplace_back(std::stoi(item->ID), depth);
      ASSERT_EQ(item->CloudStorage(), &drive);
      ASSERT_TRUE(!item->Folder || item->Folder->Count() > 0);
    }
    ASSERT_EQ(walk, ByPasses(listing)) << "round " << round;
  }
}

TEST(GDriveTree, MayBeTenThousandDeep) {
  constexpr int Depth = 10'000;
  std::vector<TListed> listing;
  // Deepest first, so each item precedes its parent. The item added last is at the top and makes
  // GetNext climb back out of the whole chain.
  for (int id = Depth - 1; id >= 0; --id) listing.push_back({id, id - 1});
  listing.push_back({Depth, Root});
  TBuiltDrive drive(listing);
  int count = 0;
  for (const auto* item = drive.First(); item; item = item->GetNext()) ASSERT_EQ(item->ID, std::to_string(count++));
  EXPECT_EQ(count, Depth + 1);
}

}  // namespace
}  // namespace kalvern::gdrive
