#pragma once

#include <string>

#include "kalvern/platform/classes/Collection.h"
#include "kalvern/platform/classes/DateTime.h"

namespace kalvern::paypal {

enum class TIWCreditCardType { ctVisa, ctMasterCard, ctDiscover, ctAmericanExpress };
enum class TIWCurrency { crEUR, crUSD, crAUD, crCAD, crGBP };
enum class TIWServerType { stLive, stSandBox };
using enum TIWCreditCardType;
using enum TIWCurrency;
using enum TIWServerType;

struct TIWPayPalBuyer {
  std::string Email, FirstName;
  /// The last name.
  std::string Name;
  std::string Street, Zip, City, CountryCode;
};

/// The API credentials of the seller's account.
struct TIWPayPalSeller {
  std::string UserName, Password, Signature;
};

struct TIWPayPalCreditCard {
  std::string Number;
  TIWCreditCardType CardType = ctVisa;
  std::string VerificationCode;
  int ExpirationMonth = Now().Fields().Month, ExpirationYear = Now().Fields().Year;
};

/// The currency of an order, and what it costs beside its lines.
struct TIWPayPalTransaction {
  TIWCurrency Currency = crUSD;
  double Shipping = 0, Insurance = 0, Tax = 0;
};

/// One line of an order.
class TPayPalTransaction : public TCollectionItem {
 public:
  std::string Name, Description;
  /// Of one piece.
  double Price = 0;
  int Quantity = 1;
  /// The article number.
  int Number = 0;
  /// The application's to use.
  int Tag = 0;

  void Assign(const TPayPalTransaction& Source) { *this = Source; }
  std::string GetDisplayName() const override { return TextOrIndex(Name, "Transaction"); }
};
using TPayPalTransactions = TCollection<TPayPalTransaction>;

}  // namespace kalvern::paypal
