#pragma once

#include <kalvern/personal/gcalendar/VOVizodGCalendar.h>
#include <kalvern/personal/paypal/IWPayPalClient.h>
#include <kalvern/platform/stores/SQLiteDataSet.h>
#include <kalvern/social/twitter/VOVizodTwitter.h>
#include <kalvern/storage/box/VOVizodBoxNet.h>

#include <list>
#include <memory>
#include <mutex>

namespace webapp {

using namespace kalvern;

/// What a service issued for this application.
struct TKeys {
  std::string Key, Secret;
  bool StandIn = false;
};

/// The API credentials of a PayPal sandbox account, which takes no real money.
struct TSeller {
  paypal::TIWPayPalSeller Credentials;
  bool StandIn = false;
};

struct TSettings {
  /// Where browsers reach the application, without a final slash.
  std::string URL;
  std::string TokenDatabase;
  TKeys Box, Google, Twitter;
  TSeller PayPal;
};

/// One browser's user, with components of their own. To those components it is the web application.
class TVisitor : public TIWApplication {
 public:
  TVisitor(const TSettings& ASettings, std::string AID);

  const TSettings& Settings;
  /// The value of the visitor's cookie, and so a secret.
  const std::string ID;

  /// A component takes one call at a time: hold this while using anything below.
  std::mutex Mutex;
  /// As each visitor has their own, a callback can complete no login but one that the same browser began.
  TKoxCloudServerController Controller;
  box::TKoxQelBoxNetDrive Box;
  gcalendar::TKoxQelGCalendar Calendar;
  twitter::TKoxQelTwitter Twitter;
  /// Takes the payment for Order.
  paypal::TKoxPayPalClient PayPal;
  /// How many orders the visitor has paid.
  int Paid = 0;

  /// Where the answer to the current request sends the browser.
  std::string NextURL;
  struct TNotice {
    std::string Text;
    bool Good = true;
  };
  /// What the next page tells the visitor, once.
  TNotice Notice;
  /// The routing key that a callback redeemed last, and what that callback told: another callback with the key (a
  /// double click, a reload) changes nothing, and tells the same.
  struct {
    std::string Key;
    TNotice Notice;
  } Redeemed;

  std::string GetApplicationURL() const override { return Settings.URL; }
  void GoToURL(const std::string& URL, bool /*SameWindow*/, bool /*KeepSession*/) override { NextURL = URL; }

  /// Every form carries the token, which another site cannot know.
  std::string FormToken() const { return Derived("form"); }
  bool IsFormToken(std::string_view Text) const;

 private:
  struct TTokenRow {
    explicit TTokenRow(const std::string& Database) : DataSet(Database) { Source.SetDataSet(&DataSet); }

    TSQLiteDataSet DataSet;
    TDataSource Source;
  };

  void Bind(auto& component, const TKeys& keys, TTokenRow& row);
  /// A text that is particular to this visitor and does not give the ID away.
  std::string Derived(std::string_view purpose) const;

  TTokenRow FBoxTokens{Settings.TokenDatabase}, FGoogleTokens{Settings.TokenDatabase},
      FTwitterTokens{Settings.TokenDatabase};
};

/// Whether a visitor's component has tokens that work, if need be after a refresh. Unlike Connect, begins no login.
bool IsSignedIn(TVOVizodBase& Component);

/// An amount of money as the buyer reads it, with two decimals.
std::string Amount(double Value);
/// What the order costs in all, and its currency.
std::string OrderTotal(const paypal::TKoxPayPalClient& Payment);

/// The visitors of the application, for any thread. Those who were not seen for long live on in the database alone.
class TVisitors {
 public:
  /// Creates the table of tokens when it is missing.
  explicit TVisitors(const TSettings& ASettings);

  const TSettings& Settings;

  /// nullptr for an ID that is not known: a browser cannot choose its own.
  std::shared_ptr<TVisitor> Find(const std::string& ID);
  std::shared_ptr<TVisitor> Add();

 private:
  std::shared_ptr<TVisitor> Keep(std::shared_ptr<TVisitor> visitor);

  std::mutex FMutex;
  /// The one seen last comes last.
  std::list<std::shared_ptr<TVisitor>> FRecent;
};

}  // namespace webapp
