#pragma once

#include <cstdint>
#include <string>

#include "kalvern/platform/classes/Strings.h"
#include "kalvern/platform/stores/DataSet.h"

namespace kalvern {

/// The credentials that a service issued for the application.
class TCloudApp {
 public:
  const std::string& Key() const { return FKey; }
  const std::string& Secret() const { return FSecret; }
  /// Both drop the blanks and control characters that a pasted text has around it.
  void SetKey(std::string_view Value) { FKey = Trim(Value); }
  void SetSecret(std::string_view Value) { FSecret = Trim(Value); }

  std::string Name;
  /// Where the service sends the browser back to. Most services replace it when a login begins.
  std::string CallBackURL;
  int CallBackPort = 0;
  /// The service's developer site and display name, set by its component.
  std::string DevURL, Service;

  TCloudApp() = default;
  TCloudApp(const TCloudApp& Source) = default;
  /// As Assign: the service's own fields stay.
  TCloudApp& operator=(const TCloudApp& Source) {
    Assign(Source);
    return *this;
  }

  /// Copies all but DevURL and Service.
  void Assign(const TCloudApp& Source) {
    FKey = Source.FKey;
    FSecret = Source.FSecret;
    Name = Source.Name;
    CallBackURL = Source.CallBackURL;
    CallBackPort = Source.CallBackPort;
  }

 private:
  std::string FKey, FSecret;
};

enum class TPersistLocation { plIniFile, plRegistry, plDatabase };
using enum TPersistLocation;

/// Where a component keeps its tokens. While the settings that the location needs are missing, nothing is stored.
struct TPersistTokens {
  TPersistLocation Location = plIniFile;
  /// The ini file's section or the registry's sub key: one for each user and service.
  std::string Section;
  /// The ini file's name or the registry key.
  std::string Key;
  /// For plDatabase. Borrowed; reset when a data source with the component's owner is destroyed.
  TDataSource* DataSource = nullptr;

  void Assign(const TPersistTokens& Source) { *this = Source; }
};

/// How stored tokens are obfuscated, which keeps them from a glance and not from anybody who has the store.
/// Process-wide; set before the first token is loaded. A store can only be read with the values that wrote it.
struct TTokenScrambling {
  std::uint16_t StoreKey = 0x4B17;
  /// For TokensAsString.
  std::uint16_t TextKey = 0x9E3D;
  std::uint16_t Multiplier = 0x6255;
  std::uint16_t Addend = 0x3619;
};
extern TTokenScrambling TokenScrambling;

enum class TLogLevel { llBasic, llDetail };
using enum TLogLevel;

// clang-format off
/// The language that is asked of a consent page.
enum class TCloudLocale {
  lcDefault, lcEnglish, lcDutch, lcGerman, lcFrench, lcSpanish, lcItalian, lcPortuguese, lcGreek, lcDanish, lcRussian,
  lcRomanian, lcSwedish, lcFinnish, lcTurkish, lcJapanese
};
// clang-format on
using enum TCloudLocale;

/// The ISO 639-1 code; empty for lcDefault.
constexpr std::string_view LanguageCode(TCloudLocale locale) {
  constexpr std::string_view Codes[] = {"",   "en", "nl", "de", "fr", "es", "it", "pt",
                                        "el", "da", "ru", "ro", "sv", "fi", "tr", "ja"};
  return Codes[static_cast<int>(locale)];
}

}  // namespace kalvern
