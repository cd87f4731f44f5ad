#pragma once

#include <gmock/gmock.h>

#include <ostream>
#include <string>
#include <vector>

#include "kalvern/platform/classes/DateTime.h"
#include "kalvern/platform/classes/Errors.h"
#include "kalvern/platform/classes/StringList.h"

namespace kalvern {

void PrintTo(const TDateTime& time, std::ostream* out);
void PrintTo(const TStringList& list, std::ostream* out);

}  // namespace kalvern

namespace kalvern::test {

/// A folder that goes, with all that is in it, when the test ends.
class TScratchFolder {
 public:
  TScratchFolder();
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;
  ~TScratchFolder();

  std::string Path(std::string_view name = {}) const;
  /// Gives the file's path.
  std::string Write(std::string_view name, std::string_view content) const;
  /// "(missing)" when there is no such file.
  std::string Read(std::string_view name) const;
  /// The sorted names in the folder, or in a sub-folder.
  std::vector<std::string> Names(std::string_view folder = {}) const;

 private:
  std::string FPath;
};

/// Puts the machine into a time zone, at a fixed moment given in UTC.
class TFixedTime {
 public:
  TFixedTime(const char* zone, TDateTime now);
  TFixedTime(const TFixedTime&) = delete;
  TFixedTime& operator=(const TFixedTime&) = delete;
  ~TFixedTime();
};

/// The message of the Exception that `action` throws, or "(nothing thrown)".
std::string Thrown(const std::function<void()>& action);

}  // namespace kalvern::test
