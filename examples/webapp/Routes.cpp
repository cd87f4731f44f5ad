#include "Routes.h"

#include <algorithm>
#include <iostream>

#include "Files.h"
#include "Page.h"

namespace webapp {
namespace {

// ---- The visitor of a request

/// httplib percent-decodes header values, which leaves an ID of hexadecimal digits as it is.
std::string VisitorCookie(const Request& request) {
  const auto header = request.get_header_value("Cookie");
  for (const auto cookie : Pieces(header, ';')) {
    if (TStringList::NameOf(Trim(cookie)) == "visitor") return std::string(TStringList::ValueOf(cookie));
  }
  return {};
}

using TVisitorHandler = std::function<void(TVisitor&, const Request&, Response&)>;

/// Runs `handler` with the request's visitor locked, and refuses a POST that is not from one of their own forms. When
/// the handler gives no answer, the browser goes where a component sent it, or else to the home page.
httplib::Server::Handler ForVisitor(TVisitors& visitors, TVisitorHandler handler) {
  return [&visitors, handler = std::move(handler)](const Request& request, Response& response) {
    auto visitor = visitors.Find(VisitorCookie(request));
    if (request.method == "POST" && !(visitor && visitor->IsFormToken(Field(request, "token")))) {
      return SendError(response, 403, "That form has expired, or came from another site.");
    }
    if (!visitor) {
      visitor = visitors.Add();
      // Lax, because a Strict cookie would not come along with a service's callback. Behind HTTPS, add Secure.
      response.set_header("Set-Cookie", "visitor=" + visitor->ID + "; Path=/; HttpOnly; SameSite=Lax");
    }
    const std::scoped_lock lock(visitor->Mutex);
    visitor->NextURL = "/";
    handler(*visitor, request, response);
    if (!response.has_header("Content-Type")) response.set_redirect(visitor->NextURL, 303);
  };
}

// ---- Signing in

TVOVizodBase& ServiceOf(TVisitor& visitor, const Request& request) {
  if (request.matches[1] == "box") return visitor.Box;
  if (request.matches[1] == "twitter") return visitor.Twitter;
  return visitor.Calendar;
}

/// Without tokens that work, Connect calls the visitor's GoToURL with the way to the consent page.
void SignIn(TVisitor& visitor, const Request& request, Response&) { ServiceOf(visitor, request).Connect(); }

void SignOut(TVisitor& visitor, const Request& request, Response&) { ServiceOf(visitor, request).ClearTokens(); }

/// Most logins pass by here. RelayTarget keeps the page from leading anywhere but to a service.
void Relay(const Request& request, Response& response) {
  if (const auto target = RelayTarget(request.get_param_value("url"))) return response.set_redirect(*target);
  SendError(response, 400, "That is not the address of a consent page.");
}

// ---- Paying

/// Without an answer from PayPal, PayOnline calls the visitor's GoToURL with the way to the checkout page.
void Pay(TVisitor& visitor, const Request&, Response&) {
  if (visitor.PayPal.PayOnline(visitor) == resFailed) visitor.Notice = {visitor.PayPal.LoginError, false};
}

// ---- The services' callbacks

/// A service sends the browser back with the routing key as "state" or as "clientid", whichever it uses. The redirect
/// that follows takes the code out of the address bar.
bool IsCallback(const Request& request) { return request.has_param("state") || request.has_param("clientid"); }

/// Whether a login or a payment of the visitor waits for the callback with `key`.
bool Awaits(const TVisitor& visitor, const std::string& key) {
  const auto& clients = visitor.Controller.Clients;
  return !key.empty() && std::ranges::any_of(clients, [&](const TCloudClient& entry) { return entry.ID == key; });
}

void Callback(TVisitor& visitor, const Request& request) {
  TStringList fields;
  for (const auto& [name, value] : request.params) fields.Add(name + '=' + value);
  auto key = fields.Value("state");
  if (key.empty()) key = fields.Value("clientid");
  const bool awaited = Awaits(visitor, key);
  if (!awaited && !key.empty() && key == visitor.Redeemed.Key) {
    visitor.Notice = visitor.Redeemed.Notice;
    return;
  }
  // Unless an event of the component says otherwise.
  const bool payment = request.has_param("paypalcallback") || request.has_param("paypalcancel");
  visitor.Notice = {payment ? "The payment was not completed." : "The sign-in was not completed.", false};
  visitor.Controller.ProcessRequest(fields);
  if (awaited && !Awaits(visitor, key)) visitor.Redeemed = {key, visitor.Notice};
}

// ---- The home page, to which the services also send the browser back

void Home(TVisitor& visitor, const Request& request, Response& response) {
  if (IsCallback(request)) return Callback(visitor, request);

  const TSignedIn signedIn{IsSignedIn(visitor.Box), IsSignedIn(visitor.Calendar), IsSignedIn(visitor.Twitter)};
  if (signedIn.Box) visitor.Box.GetDriveInfo();
  if (signedIn.Google) visitor.Calendar.GetCalendar(Now().Date(), Now().Date() + std::chrono::days(30), 20);
  if (signedIn.Twitter) {
    visitor.Twitter.Statuses.Clear();
    visitor.Twitter.GetStatuses(5);
  }
  SendHome(response, visitor, signedIn);
  visitor.Notice = {};
}

void Fail(const Request& request, Response& response, const std::exception_ptr& thrown) {
  try {
    std::rethrow_exception(thrown);
  } catch (const std::exception& error) {
    std::cerr << request.path + ": " + error.what() + '\n';
  }
  SendError(response, 500, "That did not work. The application's output says why.");
}

}  // namespace

void AddRoutes(TServer& Server, TVisitors& Visitors) {
  Server.Get("/", ForVisitor(Visitors, Home));
  Server.Get("/site/cloud/", Relay);
  Server.Post("/(box|google|twitter)/sign-in", ForVisitor(Visitors, SignIn));
  Server.Post("/(box|google|twitter)/sign-out", ForVisitor(Visitors, SignOut));
  Server.Post("/paypal/pay", ForVisitor(Visitors, Pay));
  Server.Post("/box/folder", ForVisitor(Visitors, CreateFolder));
  Server.Post("/box/upload", ForVisitor(Visitors, Upload));
  Server.Get("/box/download", ForVisitor(Visitors, Download));
  Server.Post("/box/delete", ForVisitor(Visitors, Delete));
  Server.Get("/style.css", SendStyle);

  Server.set_exception_handler(Fail);
  Server.set_default_headers({
      {"Cache-Control", "no-store"},
      {"Content-Security-Policy", "default-src 'none'; style-src 'self'; img-src data:; frame-ancestors 'none'"},
      {"Referrer-Policy", "no-referrer"},
      {"X-Content-Type-Options", "nosniff"},
  });
  // Under another name, such as localhost, a visitor would get a cookie that the callback does not bring.
  Server.set_pre_routing_handler([url = Visitors.Settings.URL](const Request& request, Response& response) {
    const auto asked = std::string(TURLParts(url).Scheme) + "://" + request.get_header_value("Host");
    if (TURLParts(asked).Origin() == TURLParts(url).Origin()) return TServer::HandlerResponse::Unhandled;
    response.set_redirect(url + "/", 303);
    return TServer::HandlerResponse::Handled;
  });
}

}  // namespace webapp
