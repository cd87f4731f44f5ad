#pragma once

#include <optional>

#include "kalvern/core/VOVizodBaseIW.h"
#include "kalvern/personal/paypal/Model.h"

namespace kalvern::paypal {

/// Takes payments through PayPal's name=value interface (version 65.1). A transfer that fails throws; when it was the
/// one that charges, only the seller's account tells whether the money moved. Amounts go out with two decimals; an
/// amount with more is refused before any call, since rounding it is the seller's decision.
class TKoxPayPalClient : public TKoxCustomCloudClient {
 public:
  using TKoxCustomCloudClient::TKoxCustomCloudClient;

  TIWServerType ServerType = stSandBox;
  TIWPayPalSeller Seller;
  TIWPayPalBuyer Buyer;
  /// For PayDirect only.
  TIWPayPalCreditCard CreditCard;
  /// The order's lines.
  TPayPalTransactions Transactions{this};
  TIWPayPalTransaction Transaction;

  /// The outcome of a checkout, with LoginResult and LoginError set. A handler may begin the next checkout or destroy
  /// the component.
  TNotifyEvent OnPayPalPaymentOK, OnPayPalCancel, OnPayPalFailed;

  /// Charges the order's lines, without shipping, insurance and tax, to CreditCard. Each call is a payment of its own.
  /// Raises no event, and leaves LoginResult and LoginError alone, but for a refused amount, which LoginError names.
  TIWResult PayDirect();
  /// Announces the order and sends the browser to PayPal; an earlier checkout can no longer be completed. `resOK` means
  /// that the buyer is on the way, not that anything was paid; `resFailed` comes with LoginError. LoginResult is
  /// `resNone` until the buyer returns. Throws EInvalidCast when the server controller has an owner that is no
  /// TIWServerControllerBase.
  TIWResult PayOnline(TIWApplication& WebApplication);
  /// Takes the buyer's return: charges what PayOnline announced, or reports the cancellation. Ignores a return that
  /// lacks the token of the pending checkout. A checkout is pending until it was paid or may have been.
  void LoginResponse(const TStrings& QueryFields) override;

  /// The host setting that ServerType selects.
  const std::string& GetServer() const;
  /// PayPal's names of the card type and of the currency.
  std::string GetCreditCardType() const;
  std::string GetCurrency() const;
  /// The sum of the order's lines.
  double GetTotalPaymentAmount() const;

 private:
  /// What the buyer was asked to approve.
  struct TCheckout {
    std::string Token;
    double Amount;
    std::string Currency;
  };

  TAddress ReturnBase(const TIWApplication& application) const;
  TForm Announcement(const TAddress& returnBase, double amount) const;
  bool Charge(const std::string& payerID);
  TStringList Call(TForm request);
  std::string WithoutSecrets(std::string_view text) const;
  void Report(TIWResult result, std::string_view error, const TNotifyEvent& event);

  std::optional<TCheckout> FPending;
};

}  // namespace kalvern::paypal
