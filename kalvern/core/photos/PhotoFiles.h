#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

// The local names of photos. Titles come from the service, and often from strangers.
namespace kalvern {

/// `Name` without the first occurrence of its extension, in any letter case.
std::string WithoutExtension(std::string_view Name);

/// `Title`, or `ID` when that is empty, and `Extension` as one file name: it leads into no other folder, holds no
/// control character and leaves room for a number within the file system's limit.
std::string PlainFileName(std::string_view Title, std::string_view Extension, std::string_view ID);

/// A folder that one call downloads into. It gives no path twice, whatever the letter case.
class TDownloadFolder {
 public:
  /// Creates the folder and its missing parents.
  explicit TDownloadFolder(std::string Folder);

  /// The path for a name that PlainFileName made. One that is taken gets "(Index)" before its extension.
  std::string PathFor(std::string Name, int Index);

 private:
  std::string FFolder;
  std::unordered_set<std::string> FTaken;
};

}  // namespace kalvern
