#include "kalvern/personal/paypal/IWPayPalClient.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "kalvern/core/transport/Masking.h"
#include "kalvern/core/wire/EnumTable.h"
#include "kalvern/platform/classes/Finally.h"

namespace kalvern::paypal {
namespace {

constexpr TEnumText<TIWCreditCardType> CardTypes[] = {
    {ctVisa, "Visa"}, {ctMasterCard, "MasterCard"}, {ctDiscover, "Discover"}, {ctAmericanExpress, "Amex"}};
constexpr TEnumText<TIWCurrency> Currencies[] = {
    {crEUR, "EUR"}, {crUSD, "USD"}, {crAUD, "AUD"}, {crCAD, "CAD"}, {crGBP, "GBP"}};

/// Amounts are added as whole millionths, which a double holds exactly: added as they are, 100.1 and -100 would be
/// sent as 0.0999999999999943. Rounding to cents is the seller's decision and is not done here.
double Millionths(double amount) { return std::round(amount * 1e6); }

double Sum(std::same_as<double> auto... amounts) { return (Millionths(amounts) + ...) / 1e6; }

/// PayPal takes every amount with exactly two decimals, whatever the currency: "12.50".
std::string Amount(double amount) {
  std::array<char, 32> text{};
  return {text.data(), std::to_chars(text.begin(), text.end(), Sum(amount) + 0.0, std::chars_format::fixed, 2).ptr};
}

/// The prices of the order's lines, and the further amounts of a checkout.
std::vector<double> Amounts(const TPayPalTransactions& lines, std::initializer_list<double> further = {}) {
  std::vector<double> amounts(further);
  for (const auto& line : lines) amounts.push_back(line.Price);
  return amounts;
}

/// Why PayPal cannot take the amounts, or nothing. An amount with more decimals is the seller's to round.
std::string FaultOf(const std::vector<double>& amounts) {
  const auto fault =
      std::ranges::find_if(amounts, [](double amount) { return std::fmod(Millionths(amount), 1e4) != 0; });
  return fault == amounts.end() ? "" : "The amount " + FloatToStr(*fault) + " has more than two decimals";
}

bool IsSuccess(const TStringList& answer) {
  const auto ack = answer.Value("ACK");
  return SameText(ack, "Success") || SameText(ack, "SuccessWithWarning");
}

bool IsRefusal(const TStringList& answer) {
  const auto ack = answer.Value("ACK");
  return SameText(ack, "Failure") || SameText(ack, "FailureWithWarning");
}

}  // namespace

const std::string& TKoxPayPalClient::GetServer() const {
  return ServerType == stSandBox ? Hosts.PayPal.SandboxApi : Hosts.PayPal.Api;
}

std::string TKoxPayPalClient::GetCreditCardType() const { return std::string(TextOf(CardTypes, CreditCard.CardType)); }

std::string TKoxPayPalClient::GetCurrency() const { return std::string(TextOf(Currencies, Transaction.Currency)); }

double TKoxPayPalClient::GetTotalPaymentAmount() const {
  double millionths = 0;
  for (const auto& line : Transactions) millionths += Millionths(line.Price) * line.Quantity;
  return millionths / 1e6;
}

TIWResult TKoxPayPalClient::PayDirect() {
  if (auto fault = FaultOf(Amounts(Transactions)); !fault.empty()) {
    LoginError = std::move(fault);
    return resFailed;
  }
  TForm request("METHOD=doDirectPayment&PAYMENTACTION=Sale&AMT={}", Amount(GetTotalPaymentAmount()));
  request.Add("&CREDITCARDTYPE={}&ACCT={}", GetCreditCardType(), CreditCard.Number)
      .Add("&EXPDATE={}{}", ZeroPadded(CreditCard.ExpirationMonth, 2), ZeroPadded(CreditCard.ExpirationYear, 4))
      .Add("&CVV2={}", CreditCard.VerificationCode)
      .Add("&EMAIL={}&FIRSTNAME={}&LASTNAME={}", Buyer.Email, Buyer.FirstName, Buyer.Name)
      .Add("&STREET={}&CITY={}&ZIP={}&COUNTRYCODE={}", Buyer.Street, Buyer.City, Buyer.Zip, Buyer.CountryCode)
      .Add("&CURRENCYCODE={}", GetCurrency());
  return IsSuccess(Call(request)) ? resOK : resFailed;
}

TIWResult TKoxPayPalClient::PayOnline(TIWApplication& WebApplication) {
  // First of all, so that an earlier order's success cannot be taken for this one's.
  LoginResult = resNone;
  LoginError.clear();
  FPending.reset();
  RegisterForServerController();

  LoginError = FaultOf(Amounts(Transactions, {Transaction.Shipping, Transaction.Insurance, Transaction.Tax}));
  if (!LoginError.empty()) return resFailed;
  const double amount = Sum(GetTotalPaymentAmount(), Transaction.Shipping, Transaction.Insurance, Transaction.Tax);
  const auto answer = Call(Announcement(ReturnBase(WebApplication), amount));
  const auto token = answer.Value("TOKEN");
  if (!IsSuccess(answer) || URLDecode(token).empty()) {
    LoginError = "An error occured.";
    for (const auto& line : answer) {
      if (const auto name = TStringList::NameOf(line); name == "L_SHORTMESSAGE0" || name == "L_LONGMESSAGE0")
        LoginError += WithoutSecrets(ReplaceAll(TStringList::ValueOf(line), "%20", " ")) + ". ";
    }
    return resFailed;
  }
  FPending = TCheckout{URLDecode(token), amount, GetCurrency()};
  const TEndpoint web{ServerType == stSandBox ? Hosts.PayPal.SandboxWeb : Hosts.PayPal.Web};
  WebApplication.GoToURL(CheckURL(web("/webscr?cmd=_express-checkout&token={}", AsSent(token)).Text()), true, true);
  return resOK;
}

TAddress TKoxPayPalClient::ReturnBase(const TIWApplication& application) const {
  auto base = WholeAddress(application.GetApplicationURL());
  if (const auto* owner = ServerController() ? ServerController()->Owner() : nullptr) {
    const auto* framework = dynamic_cast<const TIWServerControllerBase*>(owner);
    if (!framework) throw EInvalidCast("Invalid class typecast");
    const auto session = framework->SessionPath(application);
    base.AddIf(!session.empty(), "/{}", Path(session));
  }
  return base.Add("/?clientid={}", FGUID);
}

TForm TKoxPayPalClient::Announcement(const TAddress& returnBase, double amount) const {
  TForm request("METHOD=SetExpressCheckout&EMAIL={}", Buyer.Email);
  for (const auto& line : Transactions) {
    const int i = line.Index();
    request.Add("&L_NAME{}={}&L_AMT{}={}&L_QTY{}={}", i, line.Name, i, Amount(line.Price), i, line.Quantity)
        .Add("&L_NUMBER{}={}&L_DESC{}={}", i, line.Number, i, line.Description);
  }
  return request.Add("&SHIPPINGAMT={}&INSURANCEAMT={}", Amount(Transaction.Shipping), Amount(Transaction.Insurance))
      .Add("&TAXAMT={}&ITEMAMT={}&AMT={}", Amount(Transaction.Tax), Amount(GetTotalPaymentAmount()), Amount(amount))
      .Add("&NAME={} {}&SHIPTOSTREET={}&SHIPTOCITY={}", Buyer.FirstName, Buyer.Name, Buyer.Street, Buyer.City)
      .Add("&SHIPTOCOUNTRYCODE={}&SHIPTOZIP={}", Buyer.CountryCode, Buyer.Zip)
      .Add("&RETURNURL={}", Encoded(TAddress(returnBase).Add("&paypalcallback=1").Text()))
      .Add("&CANCELURL={}", Encoded(TAddress(returnBase).Add("&paypalcancel=1").Text()))
      .Add("&CURRENCYCODE={}", GetCurrency());
}

void TKoxPayPalClient::LoginResponse(const TStrings& QueryFields) {
  if (!FPending || QueryFields.Value("token") != FPending->Token) return;
  if (QueryFields.Value("paypalcancel") == "1") return Report(resFailed, "Payment canceled", OnPayPalCancel);
  const auto payerID = QueryFields.Value("payerid");
  if (payerID.empty()) return;
  if (!IsSuccess(Call(TForm("METHOD=GetExpressCheckoutDetails&TOKEN={}&PAYMENTACTION=Sale", FPending->Token))))
    return Report(resFailed, "Payment failed", OnPayPalFailed);
  if (!SpendRoutingKey(*this)) return;
  Charge(payerID) ? Report(resOK, "", OnPayPalPaymentOK) : Report(resFailed, "Payment failed", OnPayPalFailed);
}

bool TKoxPayPalClient::Charge(const std::string& payerID) {
  const auto checkout = *FPending;
  // From here on the money may move even if no answer comes, so nothing but a plain refusal allows another attempt.
  FPending.reset();
  LoginResult = resNone;
  LoginError.clear();
  const auto answer =
      Call(TForm("METHOD=DoExpressCheckoutPayment&TOKEN={}&PAYERID={}&AMT={}&CURRENCYCODE={}&PAYMENTACTION=Sale",
                 checkout.Token, payerID, Amount(checkout.Amount), checkout.Currency));
  if (IsRefusal(answer)) {
    FPending = checkout;
    KeepRoutingKey(*this);
  }
  return IsSuccess(answer);
}

void TKoxPayPalClient::Report(TIWResult result, std::string_view error, const TNotifyEvent& event) {
  LoginResult = result;
  LoginError = error;
  Raise(event);
}

/// Gives the answer's fields, still encoded. A POST raises no progress event, so no handler runs during the call.
TStringList TKoxPayPalClient::Call(TForm request) {
  request.Add("&USER={}&PWD={}&SIGNATURE={}&VERSION=65.1", Seller.UserName, Seller.Password, Seller.Signature);
  // An answer may quote the request, in any field and any spelling. So the transport must not log it, and the
  // detailed log gets only the fields by which a call is traced.
  const auto level = std::exchange(LogLevel, llBasic);
  const TFinally restore([&] { LogLevel = level; });
  auto answer = FormFields(SendPost(TEndpoint{GetServer()}("/nvp"), {}, request).Body);
  if (level == llDetail) {
    TStringList trace;
    for (const char* name : {"ACK", "CORRELATIONID", "TRANSACTIONID", "L_ERRORCODE0"})
      trace.SetValue(name, WithoutSecrets(answer.Value(name)));
    Log("HTTPS POST RESULT:" + Join(trace, "&"));
  }
  return answer;
}

/// A value of an answer, fit to be shown. It keeps its percent escapes unless they hide a secret.
std::string TKoxPayPalClient::WithoutSecrets(std::string_view text) const {
  const auto masked = [&](std::string_view from) {
    std::string result(from);
    for (const auto* secret : {&Seller.Signature, &Seller.Password, &Seller.UserName, &CreditCard.Number})
      result = ReplaceAll(result, *secret, "***");
    return MaskCredentials(result);
  };
  const auto asSent = masked(text), decoded = URLDecode(asSent);
  return masked(decoded) == decoded ? asSent : masked(decoded);
}

}  // namespace kalvern::paypal
