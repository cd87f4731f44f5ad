/*
 * Reads and updates one section of an ini file through SimpleIni, parsing the whole file afresh in
 * each call. Write loads, changes and replaces the file under a lock; Read takes none, since it
 * meets either the old file or the new one. Section names are escaped on construction, entry names
 * on writing.
 */
#include "kalvern/platform/stores/IniFile.h"

#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include "kalvern/platform/classes/Strings.h"
#include "kalvern/platform/system/PrivateFiles.h"

namespace kalvern {
namespace {

/// Percent-encodes what would end the name or be trimmed off it.
std::string Escape(std::string_view name) {
  // The percent sign is encoded too, so that no two names meet: 50% becomes 50%25.
  auto text = PercentEncode(name, [](char c) { return !IsControl(c) && !IsOneOf(c, "[]%"); });
  if (text.starts_with(' ')) text.replace(0, 1, "%20");
  if (text.ends_with(' ')) text.replace(text.size() - 1, 1, "%20");
  return text;
}

void Load(CSimpleIniCaseA& ini, const std::string& fileName) {
  if (GetFileSize(fileName) > 0 && ini.LoadData(TFileStream(fileName).ReadAll()) < 0) {
    throw Exception("Cannot read file \"" + fileName + "\"");
  }
}

}  // namespace

TIniSection::TIniSection(std::string FileName, std::string_view Name)
    : FFileName(std::move(FileName)), FName(Escape(Name)) {}

TIniSection TIniSection::OfRegistry(std::string_view Key, std::string_view SubKey) {
  TIniSection section(JoinPath(ConfigFolder(), "kalvern/registry.ini"), Key.substr(Key.starts_with('\\') ? 1 : 0));
  // A backslash inside SubKey adds no level: A with B\C gives A\B%5CC, unlike A\B with C. Escaping
  // comes first, or the percent sign of %5C would be encoded again.
  if (!SubKey.empty()) section.FName += '\\' + ReplaceAll(Escape(SubKey), "\\", "%5C");
  section.FCreatesFolder = true;
  return section;
}

std::map<std::string, std::string, std::less<>> TIniSection::Read() const {
  CSimpleIniCaseA ini;
  Load(ini, FFileName);
  std::map<std::string, std::string, std::less<>> entries;
  if (const auto* section = ini.GetSection(FName.c_str())) {
    for (const auto& [name, value] : *section) entries.emplace(name.pItem, value);
  }
  return entries;
}

void TIniSection::Write(const std::vector<std::pair<std::string, std::string>>& Entries) const {
  if (FCreatesFolder) ForceDirectories(ExtractFilePath(FFileName));
  const TFileLock lock(FFileName);
  // Done under the lock, since this would also remove the partial file of another writer at work.
  DeleteStaleParts(FFileName);
  CSimpleIniCaseA ini;
  ini.SetSpaces(false);
  Load(ini, FFileName);
  for (const auto& [name, value] : Entries) ini.SetValue(FName.c_str(), Escape(name).c_str(), value.c_str());
  std::string text;
  if (ini.Save(text) < 0) throw Exception("Cannot write file \"" + FFileName + "\"");
  TReplacingFile file(FFileName, TReplacingFile::TKind::Private);
  file.Append(text);
  file.Commit();
}

}  // namespace kalvern
