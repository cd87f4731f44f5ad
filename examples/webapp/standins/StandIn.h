#pragma once

#include <kalvern/core/wire/WireText.h>

#include <memory>
#include <mutex>

#include "Server.h"

// Just enough of Box and of Google for the example to work offline. Anybody may enter any account, and files last until
// the program ends. An application of your own needs nothing of this folder.
namespace webapp {

/// A service on loopback, with a consent page and a token endpoint for the accounts "Ada" and "Ben".
class TStandIn {
 public:
  using THandler = std::function<void(const std::string& Account, const Request&, Response&)>;

  /// `Callback` is the address that the application has registered, and the only one that a login returns to.
  TStandIn(std::string Name, std::string Callback, const std::string& ConsentPath, const std::string& TokenPath);

  /// The value for the service's members of kalvern::Hosts.
  std::string Host() const;
  /// A handler that demands an access token, and runs `Handler` for one request at a time.
  httplib::Server::Handler Authorized(THandler Handler);

 private:
  void AskConsent(const Request& request, Response& response) const;
  void Decide(const Request& request, Response& response) const;
  void IssueTokens(const Request& request, Response& response) const;
  std::string Token(std::string_view kind, std::string_view account) const;
  /// Empty unless `token` is one of that kind.
  std::string AccountOf(std::string_view kind, std::string_view token) const;

  std::string FName, FCallback;
  std::mutex FMutex;

 public:
  /// Comes last, so that it stops before what its handlers use is gone.
  TServer Server{0};
};

void SendJSON(Response& response, int status, const kalvern::TJSONText& body);

/// Each starts a stand-in and points the library's hosts for that service at it.
std::unique_ptr<TStandIn> StandInForBox(const std::string& Callback);
std::unique_ptr<TStandIn> StandInForGoogle(const std::string& Callback);

}  // namespace webapp
