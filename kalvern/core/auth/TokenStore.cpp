#include "kalvern/core/VOVizodBase.h"
#include "kalvern/core/auth/Scrambling.h"
#include "kalvern/platform/stores/IniFile.h"

namespace kalvern {
namespace {

constexpr const char* ExtraEntry = "EXTRA_DATA";

TDataSet* OpenDataSet(const TPersistTokens& store) {
  auto* dataSet = store.Location == plDatabase && store.DataSource ? store.DataSource->DataSet() : nullptr;
  return dataSet && dataSet->Active() ? dataSet : nullptr;
}

std::optional<TIniSection> Section(const TPersistTokens& store) {
  if (store.Location == plDatabase || store.Key.empty() || store.Section.empty()) return std::nullopt;
  return store.Location == plRegistry ? TIniSection::OfRegistry(store.Key, store.Section)
                                      : TIniSection(store.Key, store.Section);
}

std::string Unscrambled(std::string_view text) { return UnscrambleToken(text, TokenScrambling.StoreKey); }

}  // namespace

const std::array<TVOVizodBase::TStoredToken, 5> TVOVizodBase::StoredTokens = {{
    {"ACCESS_TOKEN", &TVOVizodBase::FToken_Access},
    {"AUTH_TOKEN", &TVOVizodBase::FToken_Auth},
    {"ACCESS_TOKEN_SECRET", &TVOVizodBase::FToken_Access_Secret},
    {"AUTH_TOKEN_SECRET", &TVOVizodBase::FToken_Auth_Secret},
    {"REFRESH_TOKEN", &TVOVizodBase::FToken_Refresh},
}};

void TVOVizodBase::SaveTokens() {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& [entry, token] : StoredTokens) entries.emplace_back(entry, this->*token);
  entries.emplace_back(ExtraEntry, GetExtraData());
  for (auto& [entry, value] : entries) value = ScrambleToken(value, TokenScrambling.StoreKey);

  if (const auto section = Section(PersistTokens)) {
    section->Write(entries);
  } else if (auto* dataSet = OpenDataSet(PersistTokens)) {
    dataSet->Edit();
    for (const auto& [entry, value] : entries) {
      if (dataSet->FieldText(entry)) dataSet->SetFieldText(entry, value);
    }
    dataSet->Post();
  }
}

void TVOVizodBase::LoadTokens() {
  if (const auto section = Section(PersistTokens)) {
    auto entries = section->Read();
    for (const auto& [entry, token] : StoredTokens) this->*token = Unscrambled(entries[entry]);
    if (!entries[ExtraEntry].empty()) SetExtraData(Unscrambled(entries[ExtraEntry]));
  } else if (const auto* dataSet = OpenDataSet(PersistTokens)) {
    for (const auto& [entry, token] : StoredTokens) {
      if (const auto text = dataSet->FieldText(entry)) this->*token = Unscrambled(*text);
    }
    if (const auto text = dataSet->FieldText(ExtraEntry)) SetExtraData(Unscrambled(*text));
  }
}

void TVOVizodBase::ClearTokens() {
  for (const auto& stored : StoredTokens) (this->*stored.Token).clear();
  SaveTokens();
}

std::string TVOVizodBase::TokensAsString() const {
  std::vector<std::string_view> tokens;
  for (const auto& stored : StoredTokens) tokens.emplace_back(this->*stored.Token);
  return ScrambleToken(Join(tokens, "&"), TokenScrambling.TextKey);
}

void TVOVizodBase::SetTokensAsString(std::string_view Value) {
  auto rest = UnscrambleToken(Value, TokenScrambling.TextKey);
  for (const auto& stored : std::span(StoredTokens).first<4>()) {
    const auto end = rest.find('&');
    this->*stored.Token = end == std::string::npos ? "" : rest.substr(0, end);
    rest.erase(0, end + 1);
  }
  FToken_Refresh = std::move(rest);
}

}  // namespace kalvern
