#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kalvern {

/// One section of an ini file, which threads and processes may share. Every name, whatever characters it holds, means
/// a section of its own; names that differ in letter case are different sections, as they are different users.
class TIniSection {
 public:
  TIniSection(std::string FileName, std::string_view Name);

  /// The key `SubKey` below `Key` in the current user's registry, which is a file in the configuration folder.
  static TIniSection OfRegistry(std::string_view Key, std::string_view SubKey = {});

  /// The entries; none when the file or the section is missing. Throws when the file cannot be read.
  std::map<std::string, std::string, std::less<>> Read() const;
  /// Sets these entries and keeps the rest of the file, which is replaced in one step and is for its owner's eyes
  /// only. Throws when that fails.
  void Write(const std::vector<std::pair<std::string, std::string>>& Entries) const;

 private:
  std::string FFileName, FName;
  bool FCreatesFolder = false;
};

}  // namespace kalvern
