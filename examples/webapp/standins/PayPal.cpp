/*
 * Plays both sides of PayPal's express checkout: the interface that the seller calls and the page
 * where the buyer decides. SetExpressCheckout stores a checkout under a new token, Decide records
 * the payer and sends the browser back, and DoExpressCheckoutPayment charges that payer. The steps
 * share FCheckouts, which the service's one lock guards, and they must come in this order.
 */
#include <kalvern/core/helpers/DateHelpers.h>
#include <kalvern/core/helpers/TextHelpers.h>
#include <kalvern/core/wire/Hosts.h>

#include <cmath>
#include <map>

#include "standins/StandIn.h"

namespace webapp {
namespace {

using namespace kalvern;

/// A name=value answer of the interface, with the fields that every answer has.
TForm Answer(std::string_view ack) {
  // No "&" stands at either end, so whoever adds fields must bring the separator.
  return TForm("TIMESTAMP={}&CORRELATIONID=5t4nd1n&ACK={}&VERSION=65.1&BUILD=1", TDateHelpers::DateTimeToIso(Now()),
               ack);
}

/// The express checkout: announced by the seller, approved or cancelled by the buyer, then charged once.
class TCheckouts {
 public:
  TCheckouts(TStandIn& service, paypal::TIWPayPalSeller seller) : FService(service), FSeller(std::move(seller)) {}

  void Call(const Request& request, Response& response) {
    TStringList fields;
    // The fields are decoded only after the split, so an encoded "&" inside a value does not cut
    // it in two.
    for (const auto& field : FormFields(request.body)) fields.Add(TTextHelpers::URLDecode(field));
    const auto method = fields.Value("METHOD");
    // The credentials are checked before the method, so a wrong password gives 10002 whatever the
    // call was.
    if (fields.Value("USER") != FSeller.UserName || fields.Value("PWD") != FSeller.Password ||
        fields.Value("SIGNATURE") != FSeller.Signature || fields.Value("VERSION") != "65.1") {
      return Send(response, Refusal(10002, "Security error", "Security header is not valid"));
    }
    if (method == "SetExpressCheckout") return Send(response, Announce(fields));
    if (method == "GetExpressCheckoutDetails") return Send(response, Details(fields));
    if (method == "DoExpressCheckoutPayment") return Send(response, Charge(fields));
    Send(response, Refusal(81002, "Unknown method", "The method is not supported."));
  }

  // AddConsent asks this for the page and again for the posted choice. A checkout with a payer is
  // refused both times, so nobody can approve it twice; a cancelled one has no payer and can still
  // be approved.
  TStandIn::TQuestion Ask(const Request& request) const {
    const auto checkout = FCheckouts.find(Field(request, "token"));
    if (Field(request, "cmd") != "_express-checkout" || checkout == FCheckouts.end() || !checkout->second.Payer.empty())
      return {{}, "That checkout is not known."};
    return {"The Kalvern example asks you to pay " + checkout->second.Amount + ' ' + checkout->second.Currency + '.'};
  }

  void Decide(const std::string& account, const Request& request, Response& response) {
    const auto token = Field(request, "token");
    // The entry exists already: AddConsent runs Ask on the same request, under the same lock, just
    // before this.
    auto& checkout = FCheckouts[token];
    // Ada becomes "ADAPAYER01", which the seller must send back to charge.
    if (!account.empty()) checkout.Payer = UpperCase(account) + "PAYER01";
    auto back = WholeAddress(account.empty() ? checkout.Cancel : checkout.Return);
    back.AddQuery("token={}", Encoded(token));
    // Only an approval carries a PayerID. Status 303 makes the browser fetch the address with GET
    // after its POST.
    response.set_redirect(back.AddIf(!account.empty(), "&PayerID={}", checkout.Payer).Text(), 303);
  }

 private:
  struct TCheckout {
    std::string Amount, Currency, Return, Cancel;
    /// Known once the buyer has approved.
    std::string Payer;
    bool Paid = false;
  };

  static TForm Refusal(int code, std::string_view brief, std::string_view full) {
    return Answer("Failure").Add("&L_ERRORCODE0={}&L_SHORTMESSAGE0={}&L_LONGMESSAGE0={}", code, brief, full);
  }

  static void Send(Response& response, const TForm& answer) { response.set_content(answer.Text(), "text/plain"); }

  static double Number(const TStringList& fields, const std::string& name) {
    return TryStrTo<double>(fields.Value(name)).value_or(NAN);
  }

  /// As the service does, refuses totals that do not add up, and addresses that lead elsewhere.
  TForm Announce(const TStringList& fields) {
    double items = 0;
    // The items are numbered from 0, and the first missing number ends the list.
    for (int i = 0; fields.IndexOfName("L_AMT" + std::to_string(i)) >= 0; ++i) {
      items += Number(fields, "L_AMT" + std::to_string(i)) * Number(fields, "L_QTY" + std::to_string(i));
    }
    const double total = Number(fields, "ITEMAMT") + Number(fields, "SHIPPINGAMT") + Number(fields, "INSURANCEAMT") +
                         Number(fields, "TAXAMT");
    // The tolerance absorbs the rounding of binary fractions. Two items at 9.99 and one at 5.00
    // need an ITEMAMT of 24.98; with 4.00 for shipping and nothing else, AMT must be 28.98.
    if (std::abs(items - Number(fields, "ITEMAMT")) > 0.001 || std::abs(total - Number(fields, "AMT")) > 0.001) {
      return Refusal(10413,
                     "Transaction refused because of an invalid argument. See additional error messages for details.",
                     "The totals of the cart item amounts do not match order amounts.");
    }
    const auto back = fields.Value("RETURNURL"), cancel = fields.Value("CANCELURL");
    if (!back.starts_with(FService.Callback()) || !cancel.starts_with(FService.Callback()))
      return Refusal(10471, "Invalid Data", "ReturnURL is invalid.");
    const auto token = "EC-" + UpperCase(RandomText()).substr(0, 17);
    // The amount is kept as the seller's text, so later answers repeat it unchanged. Payer starts
    // empty and Paid false.
    FCheckouts[token] = {fields.Value("AMT"), fields.Value("CURRENCYCODE"), back, cancel};
    return TForm("TOKEN={}&", token).Add("{}", Answer("Success"));
  }

  TForm Details(const TStringList& fields) const {
    const auto checkout = FCheckouts.find(fields.Value("TOKEN"));
    if (checkout == FCheckouts.end()) return Refusal(10410, "Invalid token", "Invalid token.");
    // PAYERID is empty here until the buyer has approved.
    return Answer("Success").Add("&TOKEN={}&PAYERID={}&AMT={}&CURRENCYCODE={}", checkout->first, checkout->second.Payer,
                                 checkout->second.Amount, checkout->second.Currency);
  }

  /// Charges what the buyer approved, in full and once.
  TForm Charge(const TStringList& fields) {
    const auto found = FCheckouts.find(fields.Value("TOKEN"));
    if (found == FCheckouts.end()) return Refusal(10410, "Invalid token", "Invalid token.");
    auto& checkout = found->second;
    // This check comes first, so a repeated charge is told that the payment is complete, whatever
    // payer or amount it brings.
    if (checkout.Paid) {
      return Refusal(10415,
                     "Transaction refused because of an invalid argument. See additional error messages for details.",
                     "A successful transaction has already been completed for this token.");
    }
    // Without the first test, an empty PAYERID would match the empty payer of a checkout that
    // nobody has approved.
    if (checkout.Payer.empty() || fields.Value("PAYERID") != checkout.Payer)
      return Refusal(10406, "Transaction refused", "The PayerID value is invalid.");
    // The amounts are compared as numbers, so "24.5" matches "24.50". An unreadable one becomes
    // NAN, which differs from every number and is refused.
    if (Number(fields, "AMT") != std::stod(checkout.Amount) || fields.Value("CURRENCYCODE") != checkout.Currency)
      return Refusal(10413, "Transaction refused", "The amount is not the one that the buyer approved.");
    checkout.Paid = true;
    return Answer("Success").Add("&TOKEN={}&TRANSACTIONID={}&PAYMENTSTATUS=Completed&AMT={}&CURRENCYCODE={}",
                                 found->first, UpperCase(RandomText()).substr(0, 17), checkout.Amount,
                                 checkout.Currency);
  }

  // Not owned: the service holds the handlers, and these hold this object.
  TStandIn& FService;
  paypal::TIWPayPalSeller FSeller;
  std::map<std::string, TCheckout> FCheckouts;
};

}  // namespace

std::unique_ptr<TStandIn> StandInForPayPal(const std::string& Callback, const paypal::TIWPayPalSeller& Seller) {
  auto paypal = std::make_unique<TStandIn>("PayPal", Callback);
  const auto checkouts = std::make_shared<TCheckouts>(*paypal, Seller);
  paypal->AddConsent("/webscr", std::bind_front(&TCheckouts::Ask, checkouts),
                     std::bind_front(&TCheckouts::Decide, checkouts));
  // Serialized takes the same lock as the consent page, so a charge cannot run in the middle of a
  // decision.
  paypal->Server.Post("/nvp", paypal->Serialized(std::bind_front(&TCheckouts::Call, checkouts)));
  paypal->Server.Start();
  Hosts.PayPal.SandboxApi = Hosts.PayPal.SandboxWeb = paypal->Host();
  return paypal;
}

}  // namespace webapp
