#pragma once

#include <kalvern/core/wire/WireText.h>
#include <kalvern/personal/paypal/Model.h>

#include <memory>
#include <mutex>

#include "Server.h"

// Just enough of each service for the example to work offline. Anybody may enter any account, and what the accounts
// hold lasts until the program ends. An application of your own needs nothing of this folder.
namespace webapp {

/// Passes each request on to the server at `InnerPort` in a form that httplib reads. httplib refuses a "?" in a query,
/// which RFC 3986 allows and which an OAuth 1.0a callback address brings; the front writes each as %3F, which a query's
/// reader decodes to the same text.
class TFront : public TServer {
 public:
  explicit TFront(int InnerPort) : TServer(0), FInnerPort(InnerPort) { Start(); }
  ~TFront() override { Stop(); }

 private:
  bool process_and_close_socket(socket_t client) override;

  int FInnerPort;
};

/// A service on loopback for the accounts "Ada" and "Ben", with a consent page at each path given to AddConsent.
class TStandIn {
 public:
  using THandler = std::function<void(const std::string& Account, const Request&, Response&)>;
  /// Answers the visitor's choice, posted back to the consent page: an account, or the empty text for a refusal.
  using TDecision = std::function<void(const std::string& Account, const Request&, Response&)>;
  /// What a consent page asks, or why it cannot be shown for the request.
  struct TQuestion {
    std::string Text, Refusal = {};
  };
  using TAsk = std::function<TQuestion(const Request&)>;

  /// `Callback` is the address that the application has registered: every login returns to it or below it.
  TStandIn(std::string Name, std::string Callback);

  const std::string& Name() const { return FName; }
  const std::string& Callback() const { return FCallback; }
  /// The value for the service's members of kalvern::Hosts.
  std::string Host() const;

  /// A page at `Path` that asks what `Ask` gives and then runs `Decision`, both for one request at a time. The page's
  /// own query comes along with the choice.
  void AddConsent(const std::string& Path, TAsk Ask, TDecision Decision);
  /// The consent page and the token endpoint of an OAuth 2.0 code flow.
  void AddOAuth2(const std::string& ConsentPath, const std::string& TokenPath);
  /// A handler that demands an OAuth 2.0 access token, and runs `Handler` for one request at a time.
  httplib::Server::Handler Authorized(THandler Handler);
  /// Runs `Handler` for one request at a time.
  httplib::Server::Handler Serialized(httplib::Server::Handler Handler);

  /// A token spells its account, so that it outlives a restart as a real one does.
  std::string Token(std::string_view Kind, std::string_view Account) const;
  /// Empty unless `Token` is one of that kind.
  std::string AccountOf(std::string_view Kind, std::string_view Token) const;

 private:
  TQuestion AskOAuth2(const Request& request) const;
  void DecideOAuth2(const std::string& account, const Request& request, Response& response) const;
  void IssueTokens(const Request& request, Response& response) const;

  std::string FName, FCallback;
  std::mutex FMutex;

 public:
  /// Comes after what its handlers use, so that it stops before that is gone. Start it once it has its handlers.
  TServer Server{0};
  /// Where requests arrive.
  TFront Front{Server.Port()};
};

void SendJSON(Response& response, int status, const kalvern::TJSONText& body);
/// 32 random hexadecimal digits.
std::string RandomText();

/// Each starts a stand-in and points the library's hosts for that service at it.
std::unique_ptr<TStandIn> StandInForBox(const std::string& Callback);
std::unique_ptr<TStandIn> StandInForGoogle(const std::string& Callback);
/// `Key` and `Secret` are the application's, with which it signs.
std::unique_ptr<TStandIn> StandInForTwitter(const std::string& Callback, const std::string& Key,
                                            const std::string& Secret);
/// `Seller` holds the credentials that the application sends.
std::unique_ptr<TStandIn> StandInForPayPal(const std::string& Callback, const kalvern::paypal::TIWPayPalSeller& Seller);

}  // namespace webapp
