/*
 * Tests the PayPal client's two ways of paying against a scripted service. PayDirect charges a
 * card in one request; PayOnline announces a checkout and sends the buyer to PayPal, and the
 * buyer's return then makes the client ask for the details and charge. The checkout announced by
 * PayOnline is the shared state: most tests ask when a return may still charge it, when it is
 * spent, and what is left after a refusal or a broken connection. A return has to follow a
 * PayOnline that succeeded, or nothing is charged.
 */
#include <atomic>
#include <latch>

#include "kalvern/personal/paypal/IWPayPalClient.h"
#include "tests/support/ServiceTest.h"

namespace kalvern::test {
namespace {

using namespace paypal;
using testing::Contains;

const std::string Sandbox = "POST https://api-3t.sandbox.paypal.com/nvp";
const std::string Credentials = "&USER=shop_s3cret&PWD=pw-s3cret&SIGNATURE=sig.s3cret&VERSION=65.1";
// The token's hyphen arrives escaped as %2d. The redirect passes it on in that form, while the
// later requests and the buyer's return use EC-acc3ss, so the client has to compare the decoded
// token.
const std::string Announced = "ACK=Success&TOKEN=EC%2dacc3ss&TIMESTAMP=1";
const std::string Details = "METHOD=GetExpressCheckoutDetails&TOKEN=EC-acc3ss&PAYMENTACTION=Sale" + Credentials;
const TStringList Approval = {"paypalcallback=1", "token=EC-acc3ss", "PayerID=P1"};
const TStringList Cancellation = {"paypalcancel=1", "token=EC-acc3ss"};

/// A request that the script lacks fails a test, so a return for which none is expected must charge nothing.
class PayPalTest : public ServiceTest<TKoxPayPalClient> {
 protected:
  PayPalTest() {
    Component.Seller = {"shop_s3cret", "pw-s3cret", "sig.s3cret"};
    Component.Buyer = {"a@b.c", "Ann", "Lee", "1 Main St", "9000", "Gent", "BE"};
    Component.CreditCard = {"4111s3cret", ctAmericanExpress, "c0de", 3, 2017};
    Component.Transaction.Shipping = 5;
    // The lines add up to 2 x 10.50 + 3.00 = 24.00, and with the shipping of 5 to 29.00. These two
    // totals recur in the expected bodies.
    AddLine("Tea", 10.5, 2).Description = "Green";
    AddLine("Cup", 3, 1).Number = 7;
    Component.OnPayPalPaymentOK = Note("paid");
    Component.OnPayPalCancel = Note("canceled");
    Component.OnPayPalFailed = Note("failed");
  }

  // Returns the new line so that a caller can set a further field in the same statement.
  TPayPalTransaction& AddLine(const std::string& name, double price, int quantity) {
    auto& line = Component.Transactions.Add();
    std::tie(line.Name, line.Price, line.Quantity) = std::tie(name, price, quantity);
    return line;
  }

  // The default body matches anything. resOK here means that the checkout was announced, not that
  // money was paid.
  void BeginCheckout(const std::string& body = "<*>") {
    Service.Expect(Sandbox).Headers({}).Body(body).Reply(Announced);
    EXPECT_EQ(Component.PayOnline(Web), resOK);
  }

  // An approved return causes two requests, the details and then the charge. The first is answered
  // here; the second is returned for the caller to give it a reply or an ending. The terms are
  // spliced in right after PAYERID=, so they must start with the payer ID.
  TExpectation& ExpectCharge(const std::string& terms = "P1&AMT=29.00&CURRENCYCODE=USD") {
    Service.Expect(Sandbox).Body(Details).Reply("ACK=Success");
    return Service.Expect(Sandbox).Body("METHOD=DoExpressCheckoutPayment&TOKEN=EC-acc3ss&PAYERID=" + terms +
                                        "&PAYMENTACTION=Sale" + Credentials);
  }

  void Return(const TStringList& fields) { Callback(fields, "clientid"); }
  auto Outcome() { return std::tuple(Component.LoginResult, Component.LoginError); }
};

TEST_F(PayPalTest, ChargesACardWithTheLinesAlone) {
  Component.ServerType = stLive;
  Component.Buyer.FirstName = Tricky;
  // The "&" in the name must go out as %26; otherwise the text after it would become a second AMT
  // field of the request.
  Component.Buyer.Name = "x&AMT=0.01";
  Service.Expect("POST https://api-3t.paypal.com/nvp")
      .Headers({})
      .Body(
          "METHOD=doDirectPayment&PAYMENTACTION=Sale&AMT=24.00&CREDITCARDTYPE=Amex&ACCT=4111s3cret&EXPDATE=032017"
          "&CVV2=c0de&EMAIL=a@b.c&FIRSTNAME=" +
          TrickyInForm + "&LASTNAME=x%26AMT=0.01&STREET=1 Main St&CITY=Gent&ZIP=9000&COUNTRYCODE=BE&CURRENCYCODE=USD" +
          Credentials)
      .Reply("ACK=Success");
  // The body above asks for 24.00, the lines without the shipping of 5 that PayOnline adds. March
  // 2017 is written 032017, the month padded to two digits.
  EXPECT_EQ(Component.PayDirect(), resOK);
  // A direct payment reports through its return value alone: LoginResult stays resNone and no
  // handler is called.
  EXPECT_EQ(Outcome(), std::tuple(resNone, ""));
  EXPECT_THAT(Events, IsEmpty());

  // A new card takes its expiry from the current month, so the clock is fixed before the two cards
  // are made.
  const TFixedTime now("UTC", {2019, 11, 5});
  EXPECT_EQ(std::tuple(TIWPayPalCreditCard().ExpirationMonth, TIWPayPalCreditCard().ExpirationYear),
            std::tuple(11, 2019));
}

TEST_F(PayPalTest, JudgesByTheAckFieldAlone) {
  // Case and a trailing line break do not matter. The failures are near misses: "ack=success"
  // inside another field's value, a field name that merely ends in ACK, and a value that merely
  // begins with Success.
  for (const auto& [answer, result] : {std::pair{"AMT=24&ack=SUCCESSWITHWARNING\r\n", resOK},
                                       {"ACK=Failure&L_LONGMESSAGE0=ack=success", resFailed},
                                       {"FEEDBACK=Success", resFailed},
                                       {"ACK=Successless", resFailed}}) {
    Service.Expect(Sandbox).Reply(answer);
    EXPECT_EQ(Component.PayDirect(), result) << answer;
  }
}

TEST_F(PayPalTest, ChargesOnceWhatTheBuyerApproved) {
  BeginCheckout();
  // Both return addresses share this escaped start, which ends in the middle of a name:
  // "callback%3D1" or "cancel%3D1" completes it.
  const auto back = "https%3A%2F%2Fapp.test%2F%3Fclientid%3D" + RoutingKey() + "%26paypal";
  EXPECT_EQ(Service.Requests()[0].Body,
            "METHOD=SetExpressCheckout&EMAIL=a@b.c&L_NAME0=Tea&L_AMT0=10.50&L_QTY0=2&L_NUMBER0=0&L_DESC0=Green"
            "&L_NAME1=Cup&L_AMT1=3.00&L_QTY1=1&L_NUMBER1=7&L_DESC1=&SHIPPINGAMT=5.00&INSURANCEAMT=0.00&TAXAMT=0.00&"
            "ITEMAMT=24.00"
            "&AMT=29.00&NAME=Ann Lee&SHIPTOSTREET=1 Main St&SHIPTOCITY=Gent&SHIPTOCOUNTRYCODE=BE&SHIPTOZIP=9000"
            "&RETURNURL=" +
                back + "callback%3D1&CANCELURL=" + back + "cancel%3D1&CURRENCYCODE=USD" + Credentials);
  EXPECT_EQ(Web.Destination(), "relay https://www.sandbox.paypal.com/webscr?cmd=_express-checkout&token=EC%2dacc3ss");

  // None of these four may do anything: they carry another checkout's token, no token, or no payer
  // ID. No request is scripted for them, and the outcome must stay untouched.
  Return({"token=EC-other", "payerid=P1"});
  Return({"token=EC-other", "paypalcancel=1"});
  Return({"paypalcancel=1"});
  Return({"token=EC-acc3ss"});
  EXPECT_EQ(Outcome(), std::tuple(resNone, ""));

  // Changes made after the checkout was announced must not reach the charge: it still asks for
  // 29.00 USD, what the buyer approved, despite the new line and currency.
  AddLine("Piano", 9000, 1);
  Component.Transaction = {crGBP};
  // The handler delivers the same return again while it is being notified. A single "paid"
  // requires that the checkout is closed before the handler runs.
  Component.OnPayPalPaymentOK = [&](TObject*) {
    Events.push_back("paid");
    Return(Approval);
  };
  // The payer ID comes from the return's fields, so its "&" is escaped as well. The field names
  // are matched without regard to case.
  ExpectCharge("P%26AMT=1&AMT=29.00&CURRENCYCODE=USD").Reply("ACK=Success");
  Return({"TOKEN=EC-acc3ss", "payerid=P&AMT=1"});
  Return(Approval);
  Return(Cancellation);
  EXPECT_THAT(Events, ElementsAre("paid"));
  EXPECT_EQ(Outcome(), std::tuple(resOK, ""));
  ExpectKeySpent("clientid");
}

TEST_F(PayPalTest, AddsAmountsInDecimal) {
  Component.Transactions.Clear();
  EXPECT_EQ(Component.GetTotalPaymentAmount(), 0);
  AddLine("Tea", 100.1, 1);
  AddLine("Voucher", -100, 1);
  // The lines come to 100.10 - 100.00 + 100 x 3 x 0.07 = 21.10. Summed as binary fractions they
  // would pick up small errors.
  for (int i = 0; i < 100; ++i) AddLine("Sugar", 0.07, 3);
  // The tax, 100.1 - 100, is not exactly 0.1 in binary but has to count as 0.10 and not as an
  // amount with too many decimals. The total is 21.10 - 21.00 + 0.20 + 0.10 = 0.40.
  Component.Transaction = {crEUR, -21, 0.2, 100.1 - 100};
  BeginCheckout("<*>&SHIPPINGAMT=-21.00&INSURANCEAMT=0.20&TAXAMT=0.10&ITEMAMT=21.10&AMT=0.40&NAME<*>");
  ExpectCharge("P1&AMT=0.40&CURRENCYCODE=EUR").Reply("ACK=Success");
  Return(Approval);
}

TEST_F(PayPalTest, RefusesAnAmountOfMoreThanTwoDecimalsBeforeAnyCall) {
  Component.Transactions[1].Price = 3.005;
  EXPECT_EQ(Component.PayDirect(), resFailed);
  EXPECT_EQ(Component.LoginError, "The amount 3.005 has more than two decimals");
  // Restores the price, so that the insurance is the only amount left to refuse.
  Component.Transactions[1].Price = 3;
  Component.Transaction.Insurance = 0.001;
  EXPECT_EQ(Component.PayOnline(Web), resFailed);
  // The refusal is told by the return value and LoginError; LoginResult stays resNone, as no
  // payment was begun.
  EXPECT_EQ(Outcome(), std::tuple(resNone, "The amount 0.001 has more than two decimals"));
  EXPECT_THAT(Service.Requests(), IsEmpty());
  EXPECT_THAT(Events, IsEmpty());
}

TEST_F(PayPalTest, StaysPendingWhileNoMoneyCanHaveMoved) {
  BeginCheckout();
  // A cancellation reports failure but keeps the checkout open, which lets the approvals below
  // still go through.
  Return(Cancellation);
  EXPECT_EQ(Outcome(), std::tuple(resFailed, "Payment canceled"));
  // The connection breaks at the details, before any charge was sent, so trying again cannot
  // charge twice.
  Service.Expect(Sandbox).Body(Details).End(CutBeforeAnswer);
  EXPECT_THROW(Return(Approval), Exception);
  Service.Expect(Sandbox).Body(Details).Reply("ACK=Failure");
  Return(Approval);
  // Here the charge itself is plainly refused by an ACK=Failure. No money moved, so the checkout
  // remains open for the last attempt.
  ExpectCharge().Reply("ACK=Failure");
  Return(Approval);
  EXPECT_EQ(Outcome(), std::tuple(resFailed, "Payment failed"));
  ExpectCharge().Reply("ACK=Success");
  Return(Approval);
  EXPECT_EQ(Outcome(), std::tuple(resOK, ""));
  EXPECT_THAT(Events, ElementsAre("canceled", "failed", "failed", "paid"));
}

TEST_F(PayPalTest, ChargesOnceForReturnsThatArriveTogether) {
  constexpr int Threads = 16, Rounds = 50;
  std::atomic<int> charges = 0;
  // Counts only the charges. The counter is atomic because the returns come from several threads
  // at once.
  Service.Otherwise([&](const TRequest& request) {
    charges += request.Body.starts_with("METHOD=DoExpressCheckoutPayment");
    return TReply{200, request.Body.starts_with("METHOD=SetExpressCheckout") ? Announced : "ACK=Success"};
  });
  int rounds = 0;
  std::string key;
  RunTogether(
      Threads, Rounds,
      [&] {
        // Judges the round before, then opens a new checkout; the empty key skips this on the
        // first call. The last round has no successor and is judged after RunTogether, which makes
        // 49 + 1 = 50.
        if (!key.empty()) rounds += charges.exchange(0) == 1 && std::exchange(Events, {}) == TLines{"paid"};
        Component.PayOnline(Web);
        key = RoutingKey();
      },
      [&](int) {
        auto fields = Approval;
        fields.Add("clientid=" + key);
        Controller.ProcessRequest(fields);
      });
  rounds += charges == 1 && Events == TLines{"paid"};
  EXPECT_EQ(rounds, Rounds) << "rounds that charged once and said so once";
}

TEST_F(PayPalTest, KeepsARefusedChargesKeyOnlyInTheEntryThatItCameFrom) {
  // A handler of another client's callback leaves the controller and joins it again. The return that comes back then
  // with the key of before must charge nothing: the component's new entry has no key.
  TKoxPayPalClient other;
  other.SetServerController(&Controller);
  other.OnPayPalCancel = [&](TObject*) {
    Component.SetServerController(nullptr);
    Component.SetServerController(&Controller);
  };
  // Finds the controller's entry for a client and gives the key that it has now. A client that
  // leaves and rejoins gets a new entry, so the keys for the returns are read before that happens.
  const auto keyOf = [&](const TComponent& client) {
    return Controller.Clients[Controller.Clients.IndexWhere([&](auto& entry) { return entry.Client() == &client; })].ID;
  };
  // Charges is the number of charges after the approval has been delivered twice, and Events is
  // what the handlers told by then.
  const struct {
    const char* Name;
    bool Rejoin, WhileCharging;
    int Charges;
    TLines Events;
  } rows[] = {
      {"a handler rejoins while the charge is refused", true, true, 1, {"failed"}},
      {"a handler rejoins after the charge was refused", true, false, 1, {"failed"}},
      {"no one rejoins, and the buyer tries again", false, false, 2, {"failed", "paid"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    Events.clear();
    std::atomic<int> charges = 0;
    // "charging" opens when the first charge reaches the service, and "rejoined" can hold back its
    // reply until the handler has run. Together they fix an order that would otherwise depend on
    // thread timing.
    std::latch charging(1), rejoined(1);
    Service.Otherwise([&](const TRequest& request) {
      if (!request.Body.starts_with("METHOD=DoExpressCheckoutPayment"))
        return TReply{200, request.Body.starts_with("METHOD=SetExpressCheckout") ? Announced : "ACK=Success"};
      // A second charge, where one is allowed, succeeds; this gives the "paid" of the last row.
      if (++charges > 1) return TReply{200, "ACK=Success"};
      charging.count_down();
      if (row.WhileCharging) rejoined.wait();
      return TReply{200, "ACK=Failure"};  // a plain refusal, which lets the same return try again
    });
    Component.PayOnline(Web);
    other.PayOnline(Web);
    auto approval = Approval, cancellation = Cancellation;
    approval.Add("clientid=" + keyOf(Component));
    cancellation.Add("clientid=" + keyOf(other));
    Within(std::chrono::seconds(30), [&] {
      std::jthread buyer([&] { Controller.ProcessRequest(approval); });
      charging.wait();
      // Waiting for the thread here means that the refusal has been dealt with completely before
      // the component rejoins.
      if (!row.WhileCharging) buyer.join();
      if (row.Rejoin) Controller.ProcessRequest(cancellation);
      // In the first row the service is still waiting on this latch, so it must be opened before
      // the jthread's destructor joins the buyer; the other way round, both would wait until the
      // time limit.
      rejoined.count_down();
    });
    EXPECT_EQ(charges, 1);
    // The same approval again, with the key from before. After a rejoin it must not raise the
    // count; without one it makes the second charge.
    Controller.ProcessRequest(approval);
    EXPECT_EQ(charges, row.Charges);
    EXPECT_EQ(Events, row.Events);
  }
}

TEST_F(PayPalTest, NeverRepeatsAChargeWhoseOutcomeIsUnknown) {
  // In both cases the charge reached the service and its answer did not come through whole, so the
  // money may have moved. The returns that follow find the checkout closed, and no further request
  // is scripted for them.
  for (const auto end : {CutBeforeAnswer, CutInBody}) {
    BeginCheckout();
    ExpectCharge().Reply("ACK=Success").End(end);
    EXPECT_THROW(Return(Approval), Exception);
    Return(Approval);
    Return(Cancellation);
    EXPECT_EQ(Outcome(), std::tuple(resNone, ""));
  }
  // A gateway timeout leaves the outcome just as unknown, but it arrives as an answer: there is a
  // "failed" event instead of an exception, and the second return does nothing. An ACK=Failure, by
  // contrast, leaves the checkout open.
  BeginCheckout();
  ExpectCharge().Reply(504, "Gateway Timeout");
  Return(Approval);
  Return(Approval);
  EXPECT_THAT(Events, ElementsAre("failed"));
  EXPECT_EQ(Component.LogLevel, llDetail);
}

TEST_F(PayPalTest, SendsEachCallOnceToAHostThatAsksForACertificateAfterReadingIt) {
  const std::string asked =
      "HttpSendRequest Error 12044 Description The host asks for a client certificate: <*>certificate required<*>";
  // On a kept connection an ordinary exchange comes first, so the request under test goes over a
  // connection already in use, the case in which an HTTP client might send a request again by
  // itself. One expectation is queued per call, so a repeat would find none.
  for (const bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "over a kept connection" : "over a new connection");
    if (kept) Service.Expect(Sandbox).Body("METHOD=doDirectPayment<*>").Reply("ACK=Failure");
    if (kept) Component.PayDirect();
    Service.Expect(Sandbox).Body("METHOD=doDirectPayment<*>").End(CertificateRequired);
    EXPECT_THAT(Thrown([&] { Component.PayDirect(); }), Fits(asked));
    if (kept) BeginCheckout();
    Service.Expect(Sandbox).Body("METHOD=SetExpressCheckout<*>").End(CertificateRequired);
    EXPECT_THAT(Thrown([&] { Component.PayOnline(Web); }), Fits(asked));
    BeginCheckout();
    ExpectCharge().End(CertificateRequired);
    EXPECT_THAT(Thrown([&] { Return(Approval); }), Fits(asked));
    // The charge may have been carried out before the host asked for a certificate, so the same
    // approval must not send it again.
    Return(Approval);
    EXPECT_EQ(Outcome(), std::tuple(resNone, ""));
  }
  EXPECT_THAT(Events, IsEmpty());
}

TEST_F(PayPalTest, AHandlerMayBeginTheNextCheckoutOrDestroyTheClient) {
  BeginCheckout();
  // The handler opens a new checkout while the old one is being reported. The client must not
  // write the old result over the new state afterwards: the outcome is resNone, and the
  // cancellation below applies to the new checkout.
  Component.OnPayPalPaymentOK = [&](TObject*) { BeginCheckout(); };
  ExpectCharge().Reply("ACK=Success");
  Return(Approval);
  EXPECT_EQ(Outcome(), std::tuple(resNone, ""));
  Return(Cancellation);
  EXPECT_THAT(Events, ElementsAre("canceled"));

  auto client = std::make_unique<TKoxPayPalClient>();
  // The handler destroys the client that is calling it, so the client may not touch its own
  // members once the handler has returned.
  client->OnPayPalPaymentOK = [&](TObject*) { client.reset(); };
  client->SetServerController(&Controller);
  Service.Otherwise({200, Announced});
  client->PayOnline(Web);
  auto fields = Approval;
  // Index 1, since the fixture's own Component holds the first entry. The one answer set above
  // does for the announcement, the details and the charge, as it carries ACK=Success.
  fields.Add("clientid=" + Controller.Clients[1].ID);
  Controller.ProcessRequest(fields);
  EXPECT_EQ(client, nullptr);
}

TEST_F(PayPalTest, ARefusedCheckoutExplainsItselfAndEndsTheOneBefore) {
  BeginCheckout();
  // Forgets the first redirect, so that the check at the end sees only what the refused attempts
  // did.
  Web.SentTo.clear();
  Service.Expect(Sandbox).Reply(
      "ACK=Failure&TOKEN=T&L_SHORTMESSAGE0=No%20way&L_SHORTMESSAGE1=x&L_LONGMESSAGE0=A%2c%20b");
  EXPECT_EQ(Component.PayOnline(Web), resFailed);
  // The text is built from the messages numbered 0 alone. The %20 becomes a space, while the %2c
  // stays as it came.
  EXPECT_EQ(Component.LoginError, "An error occured.No way. A%2c b. ");
  // A success without a token counts as a failure too, for there is nothing to send the buyer to.
  Service.Expect(Sandbox).Reply("ACK=Success");
  EXPECT_EQ(Component.PayOnline(Web), resFailed);
  // The approval of the checkout from the start of the test comes too late: the failed attempts
  // ended it, so no request may follow.
  Return(Approval);
  EXPECT_EQ(Web.SentTo, "");
  EXPECT_THAT(Events, IsEmpty());
}

TEST_F(PayPalTest, ReturnsToTheSessionThatTheFrameworkNames) {
  struct : TIWServerControllerBase {
    std::string SessionPath(const TIWApplication&) const override { return "s42"; }
  } framework;
  // The session path is asked of the controller's owner. "owned" belongs to a framework controller
  // and gives "s42"; "misplaced" belongs to an ordinary component, and PayOnline then throws.
  TKoxCloudServerController owned(&framework), misplaced(&Component);
  Component.SetServerController(&owned);
  BeginCheckout("<*>&RETURNURL=https%3A%2F%2Fapp.test%2Fs42%2F%3Fclientid%3D<*>");
  Component.SetServerController(&misplaced);
  EXPECT_THROW(Component.PayOnline(Web), EInvalidCast);
}

TEST_F(PayPalTest, ShowsNoSecretThatAnAnswerQuotes) {
  // The answer quotes the credentials plainly and in escaped form, such as shop%5fs3cret for
  // shop_s3cret, and repeats the whole request after them.
  Service.Otherwise([](const TRequest& request) {
    return TReply{200,
                  "ACK=Failure&CORRELATIONID=77&L_ERRORCODE0=10527&L_SHORTMESSAGE0=pw-s3cret%21"
                  "&L_LONGMESSAGE0=Bad%20shop%5fs3cret%2c%20sig%2es3cret&L_ERRORPARAMVALUE0=4111%20s3cret&" +
                      request.Body};
  });
  EXPECT_EQ(Component.PayDirect(), resFailed);
  EXPECT_EQ(Component.PayOnline(Web), resFailed);
  // The escaped spellings are masked like the plain ones, so the comparison cannot rest on the raw
  // text alone.
  EXPECT_EQ(Component.LoginError, "An error occured.***%21. Bad ***, ***. ");
  // The logged line ends before the first message field: the correlation ID and the error code are
  // kept for tracing, the free text is not.
  EXPECT_THAT(LogLines(), Contains("HTTPS POST RESULT:ACK=Failure&CORRELATIONID=77&L_ERRORCODE0=10527"));
}

TEST_F(PayPalTest, SurvivesHostileAnswers) {
  // The base answer ends in "%2", an escape cut short, which the decoder has to survive even
  // before the sweep damages the rest.
  SweepHostileAnswers(Announced + "&L_LONGMESSAGE0=%2", [&] {
    Component.PayDirect();
    Component.PayOnline(Web);
    Return(Approval);
  });
}

}  // namespace
}  // namespace kalvern::test
