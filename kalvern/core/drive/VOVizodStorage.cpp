#include "kalvern/core/drive/VOVizodStorage.h"

#include <algorithm>
#include <iterator>

namespace kalvern {

TCloudItems& TVOVizodStorage::Drive() {
  if (!FDrive) FDrive = CreateCloudItems();
  return *FDrive;
}

bool TVOVizodStorage::WalkFolders(
    TFolderToList Top, const std::function<std::optional<std::vector<TFolderToList>>(const TFolderToList&)>& List) {
  std::vector<std::string> path;
  std::vector<std::pair<TFolderToList, std::size_t>> pending{{std::move(Top), 0}};
  while (!pending.empty()) {
    const auto [folder, depth] = std::move(pending.back());
    pending.pop_back();
    path.resize(depth);
    if (std::ranges::find(path, folder.Key) != path.end()) continue;
    path.push_back(folder.Key);
    auto below = List(folder);
    if (!below) return false;
    for (auto next = below->rbegin(); next != below->rend(); ++next) pending.emplace_back(std::move(*next), depth + 1);
  }
  return true;
}

void TVOVizodStorage::ReportUnlisted(std::string_view What, int Status) {
  SetLastError(heInvalidAnswer, "No listing of " + std::string(What) + ": HTTP " + std::to_string(Status));
}

}  // namespace kalvern
