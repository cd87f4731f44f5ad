#include "standins/StandIn.h"

#include "Page.h"

namespace webapp {
namespace {

constexpr std::string_view Accounts[] = {"Ada", "Ben"};

}  // namespace

TStandIn::TStandIn(std::string Name, std::string Callback, const std::string& ConsentPath, const std::string& TokenPath)
    : FName(std::move(Name)), FCallback(std::move(Callback)) {
  Server.Get(ConsentPath, std::bind_front(&TStandIn::AskConsent, this));
  Server.Post(ConsentPath, std::bind_front(&TStandIn::Decide, this));
  Server.Post(TokenPath, std::bind_front(&TStandIn::IssueTokens, this));
  Server.Get("/style.css", SendStyle);
}

// To a browser, localhost is another site than the application's 127.0.0.1, as the real service is.
std::string TStandIn::Host() const { return "http://localhost:" + std::to_string(Server.Port()); }

void TStandIn::AskConsent(const Request& request, Response& response) const {
  if (Field(request, "redirect_uri") != FCallback) return SendError(response, 400, "The redirect_uri is not known.");
  THTML choices;
  for (const auto account : Accounts) {
    choices.Add(R"(<button name="account" value="{}">Allow as {}</button>)", account, account);
  }
  SendPage(response, FName + " stand-in",
           THTML(R"(<section class="dialog"><h2>{} <span class="badge">stand-in</span></h2>)"
                 "<p>The Kalvern example asks for access to your account. This is not the real {}.</p>"
                 R"(<form method="post">{}<button class="quiet">Deny</button></form></section>)",
                 FName, FName, choices));
}

void TStandIn::Decide(const Request& request, Response& response) const {
  const auto account = Field(request, "account");
  auto callback = WholeAddress(FCallback).Add("?state={}", Encoded(Field(request, "state")));
  account.empty() ? callback.Add("&error=access_denied") : callback.Add("&code={}", Encoded(Token("code", account)));
  response.set_redirect(callback.Text(), 303);
}

void TStandIn::IssueTokens(const Request& request, Response& response) const {
  const std::string kind = Field(request, "grant_type") == "refresh_token" ? "refresh_token" : "code";
  const auto account = AccountOf(kind, Field(request, kind));
  if (account.empty()) return SendJSON(response, 400, TJSONText(R"({"error":"invalid_grant"})"));
  SendJSON(response, 200,
           TJSONText(R"({"access_token":"{}","refresh_token":"{}","token_type":"bearer"})",
                     Token("access_token", account), Token("refresh_token", account)));
}

httplib::Server::Handler TStandIn::Authorized(THandler Handler) {
  return [this, handler = std::move(Handler)](const Request& request, Response& response) {
    const auto bearer = ReplaceAll(request.get_header_value("Authorization"), "Bearer ", "");
    const auto account = AccountOf("access_token", bearer.empty() ? Field(request, "access_token") : bearer);
    if (account.empty()) return SendJSON(response, 401, TJSONText(R"({"error":"invalid_token"})"));
    const std::scoped_lock lock(FMutex);
    handler(account, request, response);
  };
}

// A token spells its account, so that it outlives a restart as a real one does.
std::string TStandIn::Token(std::string_view kind, std::string_view account) const {
  return Join(std::array<std::string_view, 3>{FName, kind, account}, ".");
}

std::string TStandIn::AccountOf(std::string_view kind, std::string_view token) const {
  for (const auto account : Accounts) {
    if (token == Token(kind, account)) return std::string(account);
  }
  return {};
}

void SendJSON(Response& response, int status, const TJSONText& body) {
  response.status = status;
  response.set_content(body.Text(), "application/json");
}

}  // namespace webapp
