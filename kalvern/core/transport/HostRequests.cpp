// The requests that carry a body or a verb other than GET.
#include "kalvern/core/VOVizodBase.h"
#include "kalvern/core/transport/Exchange.h"

namespace kalvern {
namespace {

constexpr int OkAndRefusals[] = {200, 201, 400, 401, 403};
constexpr int OkRefusalsAndPayment[] = {200, 201, 400, 401, 402, 403};

struct THostForm {
  std::string_view Verb, StartTag, StatusTag, AnswerTag;
  std::span<const int> ReadStatuses = {};
  bool RetriesForCertificate = false;
};

constexpr THostForm Patch{"PATCH", "HTTPS Patch: ", "HTTPS Patch RES:", "HTTPS Patch RESULT:", OkAndRefusals};
constexpr THostForm Post{"POST", "HTTPS POST: ", "HTTPS POST RES:", "HTTPS POST RESULT:", OkRefusalsAndPayment, true};
constexpr THostForm StreamedPost{"POST", "HTTPS POST: ", "HTTPS POST RES:", "HTTPS POST RESULT:", OkAndRefusals};
constexpr THostForm AnyVerb{"", "HTTPS DoRequest: ", "HTTPS POST RES:", "HTTPS POST RESULT:", OkAndRefusals};
constexpr THostForm Put{"PUT", "", "HTTPS PUT RES:", "HTTPS PUT RESULT:", OkAndRefusals};
constexpr THostForm Update{"PUT", "HTTPS POST: ", "HTTPS POST RES:", "HTTPS POST RESULT:"};
constexpr THostForm Removal{"DELETE", "HTTPS DELETE: ", "HTTPS DELETE RES:", "HTTPS DELETE RESULT:"};
constexpr THostForm PlainPost{"POST", "HTTP POST: ", "HTTP POST RES:", "HTTPS POST RESULT:"};

TExchange Describe(const THostForm& form, std::string url, const TCoreCloudHeaders& headers, std::string_view body) {
  TExchange exchange;
  exchange.Request.Verb = form.Verb;
  exchange.Request.URL = std::move(url);
  exchange.Request.Headers = headers;
  exchange.Request.Body = body;
  exchange.StartTag = form.StartTag;
  exchange.StartNamesHost = true;
  exchange.StatusTag = form.StatusTag;
  exchange.AnswerTag = form.AnswerTag;
  exchange.ReadStatuses = form.ReadStatuses;
  exchange.RetriesForCertificate = form.RetriesForCertificate;
  return exchange;
}

TExchange&& WithUser(TExchange&& exchange, std::string_view userName, std::string_view password) {
  exchange.Request.UserName = userName;
  exchange.Request.Password = password;
  return std::move(exchange);
}

TExchange&& WithVerb(TExchange&& exchange, std::string_view verb) {
  exchange.Request.Verb = verb;
  return std::move(exchange);
}

TExchange&& WithStream(TExchange&& exchange, const std::string& fileName, TStream& stream) {
  exchange.Request.BodyStream = &stream;
  exchange.Failure = TExchange::TFailure::StreamedStep;
  exchange.Upload = {
      .Name = fileName, .Block = 1024, .Total = stream.Size(), .Start = stream.Position, .MarksEnd = true};
  return std::move(exchange);
}

std::string_view PostVerb(THTTPCommand command) { return command == hcPatch ? "PATCH" : "POST"; }

/// One header for each line of `raw`: the text before the first colon and all behind it, the blank included. A line
/// without a colon, such as the status line and the empty one at the end, is a value without a name.
TCoreCloudHeaders HeaderLines(std::string_view raw) {
  if (raw.ends_with('\n')) raw.remove_suffix(1);
  TCoreCloudHeaders headers;
  for (auto line : Pieces(raw, '\n')) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) {
      AddHeader(headers, "", std::string(line));
    } else {
      AddHeader(headers, std::string(line.substr(0, colon)), std::string(line.substr(colon + 1)));
    }
  }
  return headers;
}

}  // namespace

int TVOVizodBase::Exchange(TExchange&& exchange, std::string& Response) {
  // Emptied only afterwards, because the caller may pass one text as the body and for the answer.
  try {
    auto answer = Exchange(std::move(exchange));
    Response = std::move(answer.Body);
    return answer.Status;
  } catch (...) {
    Response.clear();
    throw;
  }
}

int TVOVizodBase::HttpsPatch(std::string_view ServerName, std::string_view Resource, std::string_view UserName,
                             std::string_view Password, const TCoreCloudHeaders& Headers, std::string_view PostData,
                             std::string& Response) {
  return Exchange(WithUser(Describe(Patch, HostAddress(ServerName, Resource), Headers, PostData), UserName, Password),
                  Response);
}

int TVOVizodBase::HttpsPatch(std::string_view ServerName, std::string_view Resource, const TCoreCloudHeaders& Headers,
                             std::string_view PostData, std::string& Response) {
  return HttpsPatch(ServerName, Resource, "", "", Headers, PostData, Response);
}

int TVOVizodBase::HttpsPost(std::string_view ServerName, std::string_view Resource, std::string_view UserName,
                            std::string_view Password, const TCoreCloudHeaders& Headers, std::string_view PostData,
                            std::string& Response, THTTPCommand HttpCommand) {
  auto exchange = WithUser(Describe(Post, HostAddress(ServerName, Resource), Headers, PostData), UserName, Password);
  return Exchange(WithVerb(std::move(exchange), PostVerb(HttpCommand)), Response);
}

int TVOVizodBase::HttpsPost(std::string_view ServerName, std::string_view Resource, const TCoreCloudHeaders& Headers,
                            std::string_view PostData, std::string& Response, THTTPCommand HttpCommand) {
  return HttpsPost(ServerName, Resource, "", "", Headers, PostData, Response, HttpCommand);
}

int TVOVizodBase::HttpsPost(const std::string& FileName, std::string_view ServerName, std::string_view Resource,
                            const TCoreCloudHeaders& Headers, TStream& RequestStream, std::string& Response,
                            THTTPCommand HttpCommand) {
  RequestStream.Position = 0;
  auto exchange =
      WithVerb(Describe(StreamedPost, HostAddress(ServerName, Resource), Headers, ""), PostVerb(HttpCommand));
  return Exchange(WithStream(std::move(exchange), FileName, RequestStream), Response);
}

int TVOVizodBase::DoRequest(std::string_view Method, const std::string& FileName, std::string_view ServerName,
                            std::string_view Resource, TCoreCloudHeaders& Headers, TStream& Stream,
                            std::string& Response) {
  Response.clear();
  auto exchange = WithVerb(Describe(AnyVerb, HostAddress(ServerName, Resource), Headers, ""), Method);
  auto answer = Exchange(WithStream(std::move(exchange), FileName, Stream));
  Headers = HeaderLines(answer.Headers);
  Response = std::move(answer.Body);
  return answer.Status;
}

int TVOVizodBase::DoRequest(std::string_view Method, const std::string& FileName, std::string_view ServerName,
                            std::string_view Resource, TCoreCloudHeaders& Headers, std::string Data,
                            std::string& Response) {
  TMemoryStream stream(std::move(Data));
  return DoRequest(Method, FileName, ServerName, Resource, Headers, stream, Response);
}

int TVOVizodBase::HttpsPut(std::string_view ServerName, std::string_view Resource, const TCoreCloudHeaders& Headers,
                           std::string_view PostData, std::string& Response) {
  return Exchange(Describe(Put, HostAddress(ServerName, Resource), Headers, PostData), Response);
}

int TVOVizodBase::HttpsUpdate(std::string_view ServerName, std::string_view Resource, const TCoreCloudHeaders& Headers,
                              std::string_view PostData, std::string& Response) {
  return Exchange(Describe(Update, HostAddress(ServerName, Resource), Headers, PostData), Response);
}

int TVOVizodBase::HttpsDelete(std::string_view ServerName, std::string_view Resource, const TCoreCloudHeaders& Headers,
                              std::string_view PostData, std::string& Response) {
  return Exchange(Describe(Removal, HostAddress(ServerName, Resource), Headers, PostData), Response);
}

int TVOVizodBase::HttpsDelete(std::string_view ServerName, std::string_view Resource, const TCoreCloudHeaders& Headers,
                              std::string& Response) {
  return HttpsDelete(ServerName, Resource, Headers, "", Response);
}

int TVOVizodBase::HttpPost(std::string_view ServerName, std::string_view Resource, const TCoreCloudHeaders& Headers,
                           std::string_view PostData, std::string& Response) {
  return Exchange(Describe(PlainPost, PlainHostAddress(ServerName, Resource), Headers, PostData), Response);
}

TAnswer TVOVizodBase::SendPost(const TAddress& Address, const TCoreCloudHeaders& Headers, const TBody& Body) {
  return Exchange(Describe(Post, Address.Text(), Headers, Body.Text));
}

TAnswer TVOVizodBase::SendPut(const TAddress& Address, const TCoreCloudHeaders& Headers, const TBody& Body) {
  return Exchange(Describe(Update, Address.Text(), Headers, Body.Text));
}

TAnswer TVOVizodBase::SendDelete(const TAddress& Address, const TCoreCloudHeaders& Headers, const TBody& Body) {
  return Exchange(Describe(Removal, Address.Text(), Headers, Body.Text));
}

}  // namespace kalvern
