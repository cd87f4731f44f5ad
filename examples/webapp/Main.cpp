// A web application whose visitors sign in to Box, Google and Twitter, and pay through PayPal. Read Visitor.cpp first,
// then Routes.cpp.
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "Routes.h"
#include "standins/StandIn.h"

namespace webapp {
namespace {

// A variable that is unset and one set to an empty string both give the fallback, so callers can
// test the result with empty() to learn whether a value was given.
std::string Environment(const char* name, const char* fallback = "") {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

// Both variables or neither: one alone is an error. With neither, the StandIn flag is set, and Run
// then starts a local service for these keys.
TKeys KeysFrom(const char* keyName, const char* secretName) {
  const auto key = Environment(keyName), secret = Environment(secretName);
  if (key.empty() != secret.empty()) throw Exception(std::string("Set both ") + keyName + " and " + secretName);
  return key.empty() ? TKeys{"stand-in", "stand-in", true} : TKeys{key, secret, false};
}

TSeller SellerFrom(const char* userName, const char* passwordName, const char* signatureName) {
  const paypal::TIWPayPalSeller seller{Environment(userName), Environment(passwordName), Environment(signatureName)};
  // Each comparison adds 0 or 1, so the sum runs from 0 to 3. Only 0 and 3 leave no remainder by
  // 3; one or two given values lead to the exception.
  const int given = !seller.UserName.empty() + !seller.Password.empty() + !seller.Signature.empty();
  if (given % 3 != 0)
    throw Exception(std::string("Set all of ") + userName + ", " + passwordName + " and " + signatureName);
  return given == 0 ? TSeller{{"stand-in", "stand-in", "stand-in"}, true} : TSeller{seller, false};
}

// Anything but an empty list or "--port N" with a number that converts ends in the usage error.
// Port 0 is accepted and lets TServer pick a free one.
std::uint16_t PortFrom(const std::vector<std::string_view>& arguments) {
  if (arguments.empty()) return 8888;
  if (arguments.size() == 2 && arguments[0] == "--port") {
    if (const auto port = TryStrTo<std::uint16_t>(arguments[1])) return *port;
  }
  throw Exception("Usage: webapp [--port N]");
}

void Run(std::uint16_t port) {
  // Threads inherit the mask, so these signals reach only the sigwait below.
  sigset_t stop;
  sigemptyset(&stop);
  for (const int signal : {SIGINT, SIGTERM}) sigaddset(&stop, signal);
  // This has to come before anything that may start a thread. A blocked signal stays pending, so a
  // Ctrl+C during the start is still picked up by sigwait.
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  // A proxy could not reach the stand-ins.
  setenv("no_proxy", ("localhost," + Environment("no_proxy", Environment("NO_PROXY").c_str())).c_str(), 1);

  // The constructor already binds the port, so Port() gives the real number for the URL below,
  // even when 0 was asked for.
  TServer server(port);
  const TSettings settings{
      .URL = "http://127.0.0.1:" + std::to_string(server.Port()),
      .TokenDatabase = Environment("KALVERN_TOKEN_DATABASE", "tokens.sqlite"),
      .Box = KeysFrom("KALVERN_BOX_KEY", "KALVERN_BOX_SECRET"),
      .Google = KeysFrom("KALVERN_GOOGLE_KEY", "KALVERN_GOOGLE_SECRET"),
      .Twitter = KeysFrom("KALVERN_TWITTER_KEY", "KALVERN_TWITTER_SECRET"),
      .PayPal = SellerFrom("KALVERN_PAYPAL_USER", "KALVERN_PAYPAL_PASSWORD", "KALVERN_PAYPAL_SIGNATURE")};
  const auto home = settings.URL + "/";
  // These pointers are null for services with real keys. The others live until Run returns, so
  // they outlast the visitors declared after them.
  const auto box = settings.Box.StandIn ? StandInForBox(home) : nullptr;
  const auto google = settings.Google.StandIn ? StandInForGoogle(home) : nullptr;
  const auto& keys = settings.Twitter;
  const auto twitter = keys.StandIn ? StandInForTwitter(home, keys.Key, keys.Secret) : nullptr;
  const auto paypal = settings.PayPal.StandIn ? StandInForPayPal(home, settings.PayPal.Credentials) : nullptr;

  TVisitors visitors(settings);
  AddRoutes(server, visitors);
  server.Start();
  std::cout << "The example is at " << settings.URL << "/ (Ctrl+C stops it)" << std::endl;

  int signal = 0;
  sigwait(&stop, &signal);
  // The handlers refer to `visitors`, which is destroyed before `server`, so the threads must have
  // ended by here.
  server.Stop();
}

}  // namespace
}  // namespace webapp

int main(int argc, char** argv) {
  try {
    webapp::Run(webapp::PortFrom({argv + 1, argv + argc}));
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return EXIT_FAILURE;
  }
}
