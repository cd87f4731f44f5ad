#include "Visitor.h"

#include <kalvern/platform/system/Crypto.h>

#include <algorithm>

namespace webapp {
namespace {

constexpr std::size_t MostVisitorsInMemory = 200;

bool HasStoredTokens(const TVOVizodBase& component) {
  return !component.PersistTokens.DataSource->DataSet()->FieldText("ACCESS_TOKEN").value_or("").empty();
}

}  // namespace

/// All that a component needs before its first call.
void TVisitor::Bind(auto& component, const TKeys& keys, TTokenRow& row) {
  component.App.SetKey(keys.Key);
  component.App.SetSecret(keys.Secret);
  component.WebApplication = this;
  component.SetServerController(&Controller);
  component.OnConnected = [this, &component](TObject*) { Notice = {"Signed in to " + component.App.Service + "."}; };

  // A row for each visitor, service and key. An application with accounts would take its user's number instead.
  row.DataSet.Open("tokens", "OWNER", Derived(component.App.Service + '/' + keys.Key));
  component.PersistTokens.Location = plDatabase;
  component.PersistTokens.DataSource = &row.Source;
  component.LoadTokens();
}

TVisitor::TVisitor(const TSettings& ASettings, std::string AID) : Settings(ASettings), ID(std::move(AID)) {
  Bind(Box, Settings.Box, FBoxTokens);
  Bind(Calendar, Settings.Google, FGoogleTokens);
  Calendar.Scopes = {GoogleScope("userinfo.profile"), GoogleScope("calendar.readonly")};  // no more than is needed
}

std::string TVisitor::Derived(std::string_view purpose) const { return Hex(HMACSha1(purpose, ID)); }

bool TVisitor::IsFormToken(std::string_view Text) const {
  return Derived(Text) == Derived(FormToken());  // by digest, so that the time taken tells nothing of the token
}

bool IsSignedIn(TVOVizodBase& Component) {
  if (!HasStoredTokens(Component)) return false;
  if (Component.TestTokens()) return true;
  if (!Component.RefreshAccess()) return false;
  Component.SaveTokens();
  return true;
}

TVisitors::TVisitors(const TSettings& ASettings) : Settings(ASettings) {
  TSQLiteDataSet(Settings.TokenDatabase)
      .ExecSQL("CREATE TABLE IF NOT EXISTS tokens (OWNER TEXT PRIMARY KEY, ACCESS_TOKEN TEXT, REFRESH_TOKEN TEXT)");
}

std::shared_ptr<TVisitor> TVisitors::Find(const std::string& ID) {
  if (ID.empty()) return nullptr;
  const std::scoped_lock lock(FMutex);
  if (const auto known = std::ranges::find(FRecent, ID, &TVisitor::ID); known != FRecent.end()) {
    FRecent.splice(FRecent.end(), FRecent, known);
    return *known;
  }
  const auto stored = std::make_shared<TVisitor>(Settings, ID);
  return HasStoredTokens(stored->Box) || HasStoredTokens(stored->Calendar) ? Keep(stored) : nullptr;
}

std::shared_ptr<TVisitor> TVisitors::Add() {
  const std::scoped_lock lock(FMutex);
  return Keep(std::make_shared<TVisitor>(Settings, Hex(RandomBytes(32))));
}

std::shared_ptr<TVisitor> TVisitors::Keep(std::shared_ptr<TVisitor> visitor) {
  if (FRecent.size() >= MostVisitorsInMemory) {
    const auto idle = std::ranges::find_if(FRecent, [](const auto& other) { return other.use_count() == 1; });
    if (idle != FRecent.end()) FRecent.erase(idle);
  }
  return FRecent.emplace_back(std::move(visitor));
}

}  // namespace webapp
