/*
 * Keeps the state of each visitor and finds it again from the ID in their cookie. A TVisitor ties
 * its service components to token rows in SQLite, and TVisitors holds the recent ones in memory. A
 * visitor dropped from memory can be rebuilt from the ID as long as a row still has a token;
 * notices and the count of paid orders are lost. The TVisitors constructor prepares the table
 * before any visitor opens a row in it.
 */
#include "Visitor.h"

#include <kalvern/platform/system/Crypto.h>

#include <algorithm>
#include <cstdio>

namespace webapp {
namespace {

// A soft limit: Keep goes beyond it while all visitors are in use.
constexpr std::size_t MostVisitorsInMemory = 200;

// A missing value counts as no token. Whether the service still accepts a stored one is for
// IsSignedIn to find out.
bool HasStoredTokens(const TVOVizodBase& component) {
  return !component.PersistTokens.DataSource->DataSet()->FieldText("ACCESS_TOKEN").value_or("").empty();
}

/// What a visitor can buy.
void TakeOrder(paypal::TKoxPayPalClient& payment) {
  auto& mug = payment.Transactions.Add();
  mug.Name = "Kalvern mug";
  mug.Price = 12.5;
  mug.Number = 1;
  auto& stickers = payment.Transactions.Add();
  stickers.Name = "Sticker";
  stickers.Price = 1.2;
  stickers.Quantity = 3;
  stickers.Number = 2;
  payment.Transaction.Shipping = 4;
}

}  // namespace

/// All that a component needs before its first call.
void TVisitor::Bind(auto& component, const TKeys& keys, TTokenRow& row) {
  component.App.SetKey(keys.Key);
  component.App.SetSecret(keys.Secret);
  component.WebApplication = this;
  component.SetServerController(&Controller);
  // The callback keeps the addresses of the visitor and its component, so a TVisitor has to stay
  // where it was made; TVisitors creates each with make_shared.
  component.OnConnected = [this, &component](TObject*) { Notice = {"Signed in to " + component.App.Service + "."}; };

  // A row for each visitor, service and key. An application with accounts would take its user's number instead.
  row.DataSet.Open("tokens", "OWNER", Derived(component.App.Service + '/' + keys.Key));
  component.PersistTokens.Location = plDatabase;
  component.PersistTokens.DataSource = &row.Source;
  // Comes last, once the row is open and chosen as the place of the tokens.
  component.LoadTokens();
}

TVisitor::TVisitor(const TSettings& ASettings, std::string AID) : Settings(ASettings), ID(std::move(AID)) {
  Bind(Box, Settings.Box, FBoxTokens);
  Bind(Calendar, Settings.Google, FGoogleTokens);
  Calendar.Scopes = {GoogleScope("userinfo.profile"), GoogleScope("calendar.readonly")};  // no more than is needed
  Bind(Twitter, Settings.Twitter, FTwitterTokens);

  PayPal.Seller = Settings.PayPal.Credentials;
  PayPal.ServerType = paypal::stSandBox;
  PayPal.SetServerController(&Controller);
  TakeOrder(PayPal);
  // The buyer's return calls these from ProcessRequest.
  PayPal.OnPayPalPaymentOK = [this](TObject*) {
    ++Paid;
    Notice = {"Paid " + OrderTotal(PayPal) + "."};
  };
  PayPal.OnPayPalCancel = [this](TObject*) { Notice = {"The payment was cancelled.", false}; };
  PayPal.OnPayPalFailed = [this](TObject*) { Notice = {"PayPal did not take the payment.", false}; };
}

// Each purpose gives its own digest of 40 hexadecimal digits, and the same ID gives the same one
// again. So a rebuilt visitor finds its rows, and the table does not hold the cookie's ID.
std::string TVisitor::Derived(std::string_view purpose) const { return Hex(HMACSha1(purpose, ID)); }

bool TVisitor::IsFormToken(std::string_view Text) const {
  return Derived(Text) == Derived(FormToken());  // by digest, so that the time taken tells nothing of the token
}

// Tries a refresh only when the stored tokens fail the test, and saves at once so that the row
// gets the renewed tokens.
bool IsSignedIn(TVOVizodBase& Component) {
  if (!HasStoredTokens(Component)) return false;
  if (Component.TestTokens()) return true;
  if (!Component.RefreshAccess()) return false;
  Component.SaveTokens();
  return true;
}

TVisitors::TVisitors(const TSettings& ASettings) : Settings(ASettings) {
  TSQLiteDataSet database(Settings.TokenDatabase);
  database.ExecSQL("CREATE TABLE IF NOT EXISTS tokens (OWNER TEXT PRIMARY KEY, ACCESS_TOKEN TEXT, REFRESH_TOKEN TEXT)");
  try {
    // SQLite cannot add a column conditionally, so from the second start on this statement throws.
    database.ExecSQL("ALTER TABLE tokens ADD COLUMN ACCESS_TOKEN_SECRET TEXT");
  } catch (const Exception&) {
    // The column is there already.
  }
}

std::string Amount(double Value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", Value);
  return text;
}

std::string OrderTotal(const paypal::TKoxPayPalClient& Payment) {
  const auto& costs = Payment.Transaction;
  return Amount(Payment.GetTotalPaymentAmount() + costs.Shipping + costs.Insurance + costs.Tax) + ' ' +
         Payment.GetCurrency();
}

std::shared_ptr<TVisitor> TVisitors::Find(const std::string& ID) {
  if (ID.empty()) return nullptr;
  const std::scoped_lock lock(FMutex);
  // The lock is held through the database lookup as well, so two requests with the same cookie
  // share one visitor.
  if (const auto known = std::ranges::find(FRecent, ID, &TVisitor::ID); known != FRecent.end()) {
    // Moves the entry to the end without copying it, which keeps the longest unused at the front;
    // `known` stays valid.
    FRecent.splice(FRecent.end(), FRecent, known);
    return *known;
  }
  const auto stored = std::make_shared<TVisitor>(Settings, ID);
  const bool known =
      HasStoredTokens(stored->Box) || HasStoredTokens(stored->Calendar) || HasStoredTokens(stored->Twitter);
  return known ? Keep(stored) : nullptr;
}

std::shared_ptr<TVisitor> TVisitors::Add() {
  const std::scoped_lock lock(FMutex);
  return Keep(std::make_shared<TVisitor>(Settings, Hex(RandomBytes(32))));
}

std::shared_ptr<TVisitor> TVisitors::Keep(std::shared_ptr<TVisitor> visitor) {
  // The caller holds FMutex. A use count of 1 means that only the list has the visitor, so one
  // whose request is still running is passed over.
  if (FRecent.size() >= MostVisitorsInMemory) {
    const auto idle = std::ranges::find_if(FRecent, [](const auto& other) { return other.use_count() == 1; });
    if (idle != FRecent.end()) FRecent.erase(idle);
  }
  return FRecent.emplace_back(std::move(visitor));
}

}  // namespace webapp
