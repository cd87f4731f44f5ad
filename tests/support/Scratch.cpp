/*
 * Gives tests a folder of their own, a fixed clock and time zone, the text of an exception, and
 * readable values in failure messages. The folder and the clock are tied to objects, whose
 * destructors clean up.
 */
#include "tests/support/Scratch.h"

#include <algorithm>
#include <filesystem>

#include "kalvern/core/helpers/DateHelpers.h"
#include "kalvern/platform/system/PrivateFiles.h"

namespace kalvern {

void PrintTo(const TDateTime& time, std::ostream* out) { *out << TDateHelpers::DateTimeToIso(time); }

void PrintTo(const TStringList& list, std::ostream* out) { *out << list.CommaText(); }

}  // namespace kalvern

namespace kalvern::test {

TScratchFolder::TScratchFolder() : FPath(CreateTemporaryFile()) {
  // The file only provided an unused name; it must go before a folder can take its path.
  DeleteFile(FPath);
  ForceDirectories(FPath);
}

TScratchFolder::~TScratchFolder() { std::filesystem::remove_all(FPath); }

std::string TScratchFolder::Path(std::string_view name) const { return JoinPath(FPath, name); }

std::string TScratchFolder::Write(std::string_view name, std::string_view content) const {
  ForceDirectories(ExtractFilePath(Path(name)));
  // The temporary stream closes at the end of this statement, before the path is returned.
  TFileStream(Path(name), TFileStream::TMode::Create).Write(content);
  return Path(name);
}

std::string TScratchFolder::Read(std::string_view name) const {
  return IsReadableFile(Path(name)) ? TFileStream(Path(name)).ReadAll() : "(missing)";
}

std::vector<std::string> TScratchFolder::Names(std::string_view folder) const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Path(folder))) names.push_back(entry.path().filename());
  // The iterator's order is unspecified.
  std::ranges::sort(names);
  return names;
}

TFixedTime::TFixedTime(const char* zone, TDateTime now) {
  setenv("TZ", zone, 1);
  tzset();
  Clock = [now] { return now.TimePoint(); };
}

TFixedTime::~TFixedTime() {
  // Removes TZ whatever it held before, so two of these objects cannot be nested.
  unsetenv("TZ");
  tzset();
  Clock = std::chrono::system_clock::now;
}

// Anything thrown that is not an Exception passes through to the caller.
std::string Thrown(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& error) {
    return error.what();
  }
  return "(nothing thrown)";
}

}  // namespace kalvern::test
