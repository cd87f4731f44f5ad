/*
 * Provides what the imitated services share: consent pages, an OAuth 2.0 code flow, access checks
 * and a relay in front of the HTTP server. A browser or client connects to TFront, which reads the
 * whole request, rewrites its query and passes it to the inner server, whose handlers then answer
 * back through the relay. Tokens are not stored but built from service, kind and account, and
 * checked by building them again. One mutex per service guards the state of handlers that go
 * through Serialized.
 */
#include "standins/StandIn.h"

#include <netinet/in.h>
#include <openssl/rand.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "Page.h"

namespace webapp {
namespace {

constexpr std::string_view Accounts[] = {"Ada", "Ben"};

bool SendAll(int socket, std::string_view bytes) {
  while (!bytes.empty()) {
    // One call may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a vanished peer
    // into an error here; otherwise SIGPIPE could end the program.
    const auto sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(sent);
  }
  return true;
}

/// One request, whole; nothing when the peer goes or stays silent.
std::optional<std::string> ReadRequest(int socket) {
  // The ten seconds limit each wait for bytes, not the request as a whole.
  const timeval patience{10, 0};
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  std::string request;
  char bytes[1 << 14];
  const auto receive = [&] {
    const auto count = recv(socket, bytes, sizeof bytes, 0);
    if (count > 0) request.append(bytes, count);
    return count > 0;
  };
  while (!Contains(request, "\r\n\r\n")) {
    if (!receive()) return std::nullopt;
  }
  const auto headSize = request.find("\r\n\r\n") + 4;
  // Header names ignore case, so the search runs on a lowered copy of the head; the request itself
  // keeps its case.
  const auto head = LowerCase(request.substr(0, headSize));
  const auto field = head.find("\r\ncontent-length:");
  // The searched text is 17 characters long, and field + 2 skips its own line break. For
  // "Content-Length: 12" the next "\r" is at field + 20, which leaves the 3 characters " 12" to
  // trim.
  const auto value = field == std::string::npos ? "" : head.substr(field + 17, head.find('\r', field + 2) - field - 17);
  // Without a readable length the body counts as empty, and the request ends with its head.
  const auto length = TryStrTo<std::size_t>(Trim(value)).value_or(0);
  while (request.size() < headSize + length) {
    if (!receive()) return std::nullopt;
  }
  return request;
}

bool IsAccount(std::string_view name) { return std::ranges::find(Accounts, name) != std::end(Accounts); }

}  // namespace

TStandIn::TStandIn(std::string Name, std::string Callback) : FName(std::move(Name)), FCallback(std::move(Callback)) {
  Server.Get("/style.css", SendStyle);
}

// To a browser, localhost is another site than the application's 127.0.0.1, as the real service is.
std::string TStandIn::Host() const { return "http://localhost:" + std::to_string(Front.Port()); }

void TStandIn::AddConsent(const std::string& Path, TAsk Ask, TDecision Decision) {
  // Ask is copied here because the POST handler below moves it away.
  Server.Get(Path, Serialized([this, Ask](const Request& request, Response& response) {
               const auto question = Ask(request);
               if (!question.Refusal.empty()) return SendError(response, 400, question.Refusal);
               THTML choices;
               for (const auto account : Accounts) {
                 choices.Add(R"(<button name="account" value="{}">Allow as {}</button>)", account, account);
               }
               // The form has no action, so it posts to the page's own address, query included.
               // The Deny button has no name and sends no account, which reads as the empty text.
               SendPage(
                   response, FName + " stand-in",
                   THTML(R"(<section class="dialog"><h2>{} <span class="badge">stand-in</span></h2>)", FName)
                       .Add("<p>{} This is not the real {}.</p>", question.Text, FName)
                       .Add(R"(<form method="post">{}<button class="quiet">Deny</button></form></section>)", choices));
             }));
  Server.Post(Path, Serialized([ask = std::move(Ask), decision = std::move(Decision)](const Request& request,
                                                                                      Response& response) {
                const auto account = Field(request, "account");
                // The question is put again, since a choice can arrive without the page or after
                // the state has changed.
                if (const auto refusal = ask(request).Refusal; !refusal.empty())
                  return SendError(response, 400, refusal);
                if (!account.empty() && !IsAccount(account))
                  return SendError(response, 400, "There is no such account.");
                decision(account, request, response);
              }));
}

void TStandIn::AddOAuth2(const std::string& ConsentPath, const std::string& TokenPath) {
  AddConsent(ConsentPath, std::bind_front(&TStandIn::AskOAuth2, this), std::bind_front(&TStandIn::DecideOAuth2, this));
  // This needs no lock: IssueTokens reads only the request and names that stay as they are.
  Server.Post(TokenPath, std::bind_front(&TStandIn::IssueTokens, this));
}

TStandIn::TQuestion TStandIn::AskOAuth2(const Request& request) const {
  if (Field(request, "redirect_uri") != FCallback) return {{}, "The redirect_uri is not known."};
  return {"The Kalvern example asks for access to your account."};
}

void TStandIn::DecideOAuth2(const std::string& account, const Request& request, Response& response) const {
  // The state goes back as it came, so that the application can match the answer to the login it
  // began.
  auto callback = WholeAddress(FCallback).Add("?state={}", Encoded(Field(request, "state")));
  account.empty() ? callback.Add("&error=access_denied") : callback.Add("&code={}", Encoded(Token("code", account)));
  response.set_redirect(callback.Text(), 303);
}

void TStandIn::IssueTokens(const Request& request, Response& response) const {
  // The kind is also the name of the form field that holds the token. Any other grant type is
  // treated as a code.
  const std::string kind = Field(request, "grant_type") == "refresh_token" ? "refresh_token" : "code";
  const auto account = AccountOf(kind, Field(request, kind));
  if (account.empty()) return SendJSON(response, 400, TJSONText(R"({"error":"invalid_grant"})"));
  SendJSON(response, 200,
           TJSONText(R"({"access_token":"{}","refresh_token":"{}","token_type":"bearer"})",
                     Token("access_token", account), Token("refresh_token", account)));
}

httplib::Server::Handler TStandIn::Authorized(THandler Handler) {
  return Serialized([this, handler = std::move(Handler)](const Request& request, Response& response) {
    // The header wins; the access_token field counts only when the header gives nothing.
    const auto bearer = ReplaceAll(request.get_header_value("Authorization"), "Bearer ", "");
    const auto account = AccountOf("access_token", bearer.empty() ? Field(request, "access_token") : bearer);
    if (account.empty()) return SendJSON(response, 401, TJSONText(R"({"error":"invalid_token"})"));
    handler(account, request, response);
  });
}

httplib::Server::Handler TStandIn::Serialized(httplib::Server::Handler Handler) {
  return [this, handler = std::move(Handler)](const Request& request, Response& response) {
    // The mutex is not recursive, so a handler from Authorized, which is serialized already, must
    // not be wrapped again.
    const std::scoped_lock lock(FMutex);
    handler(request, response);
  };
}

std::string TStandIn::Token(std::string_view Kind, std::string_view Account) const {
  // Ada's code at Box is "Box.code.Ada". As the kind is part of it, a code does not pass for an
  // access token.
  return Join(std::array<std::string_view, 3>{FName, Kind, Account}, ".");
}

std::string TStandIn::AccountOf(std::string_view Kind, std::string_view Token) const {
  for (const auto account : Accounts) {
    if (Token == this->Token(Kind, account)) return std::string(account);
  }
  return {};
}

bool TFront::process_and_close_socket(socket_t client) {
  auto request = ReadRequest(client);
  bool relayed = false;
  if (request) {
    const auto query = request->find('?'), lineEnd = request->find("\r\n");
    // Only a "?" in the request line counts; one in a later header or the body stays untouched.
    if (query < lineEnd) {
      const auto count = lineEnd - query - 1;
      // The first "?" stays, as it begins the query: "/a?x=b?c" becomes "/a?x=b%3Fc". The line
      // grows, but Content-Length counts the body alone and still holds.
      request->replace(query + 1, count, ReplaceAll(request->substr(query + 1, count), "?", "%3F"));
    }
    const int inner = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(FInnerPort), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    relayed = connect(inner, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && SendAll(inner, *request);
    char bytes[1 << 14];
    // Copies the answer until the inner server closes the connection or a send fails.
    for (ssize_t count = 0; relayed && (count = recv(inner, bytes, sizeof bytes, 0)) > 0;)
      relayed = SendAll(client, {bytes, static_cast<std::size_t>(count)});
    close(inner);
  }
  // The override owns the client's socket and must close it on each path, even when no request
  // came.
  close(client);
  return relayed;
}

void SendJSON(Response& response, int status, const TJSONText& body) {
  response.status = status;
  response.set_content(body.Text(), "application/json");
}

std::string RandomText() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("No random bytes");
  std::string text;
  // Each byte gives two digits, the high half first: 0xA7 becomes "a7", and 16 bytes make 32
  // digits.
  for (const unsigned char byte : bytes) text.append({"0123456789abcdef"[byte >> 4], "0123456789abcdef"[byte & 15]});
  return text;
}

}  // namespace webapp
