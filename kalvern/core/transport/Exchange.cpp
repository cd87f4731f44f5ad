#include "kalvern/core/transport/Exchange.h"

#include <algorithm>

#include "kalvern/core/VOVizodBase.h"

namespace kalvern {
namespace {

using TFailure = TExchange::TFailure;
using TStep = THttpResult::TStep;

/// The family's text, which callers may match, and the client's words, without which a refused certificate or a proxy
/// that failed would not tell what to mend.
[[noreturn]] void Throw(const TExchange& exchange, const THttpResult& result, std::string_view address,
                        std::string detail) {
  if (exchange.Failure == TFailure::OpenURL) {
    throw ETransferError(
        result.Step == TStep::Open ? "Unable to initialize Wininet" : "Cannot open URL " + std::string(address),
        result.Error, std::move(detail));
  }
  const char* send = exchange.Failure == TFailure::StreamedStep ? "HttpQueryInfo" : "HttpSendRequest";
  const std::string steps[] = {"InternetOpen", "InternetConnect", "HttpOpenRequest", send};
  throw ETransferError(steps[static_cast<int>(result.Step)] + " Error " + std::to_string(result.Error) +
                           " Description " + HttpErrorText(result.Error),
                       result.Error, std::move(detail));
}

}  // namespace

/// Turns a growing byte count into progress events.
class TVOVizodBase::TMeter {
 public:
  using TReport = void (TVOVizodBase::*)(const std::string&, std::int64_t, std::int64_t);

  TMeter(TVOVizodBase& component, TReport report, TExchange::TProgress progress)
      : Progress(std::move(progress)),
        FComponent(component),
        FReport(report),
        FPosition(Progress.Start),
        FReported(Progress.Start) {}

  TExchange::TProgress Progress;

  std::int64_t Position() const { return FPosition; }

  void MoveTo(std::int64_t position) {
    FPosition = std::max(FPosition, position);
    while (Progress.Block > 0 && FPosition - FReported >= Progress.Block) Report(FReported + Progress.Block);
  }

  void Finish() {
    if (Progress.Block > 0 && FReported < FPosition) Report(FPosition);
    if (Progress.MarksEnd) Report(FPosition);
  }

 private:
  void Report(std::int64_t position) {
    FReported = position;
    // Only a handler can end the component, so its life is watched from the first event on, and a request without
    // events costs it nothing.
    if (!FWatched) FAlive = FComponent.Lifetime();
    FWatched = true;
    (FComponent.*FReport)(Progress.Name, position, Progress.Total);
    if (FAlive.expired()) throw Exception("The component was destroyed during its transfer");
  }

  TVOVizodBase& FComponent;
  std::weak_ptr<const void> FAlive;
  bool FWatched = false;
  TReport FReport;
  std::int64_t FPosition, FReported;
};

TAnswer TVOVizodBase::Exchange(TExchange&& exchange) {
  struct TListener final : THttpListener {
    // The progress descriptions move to the meters: only they read them from here on.
    TListener(TVOVizodBase& component, TExchange& exchange)
        : Form(exchange),
          TakesLength(exchange.Download.Total == 0),
          Upload(component, &TVOVizodBase::DoUploadProgress, std::move(exchange.Upload)),
          Download(component, &TVOVizodBase::DoDownloadProgress, std::move(exchange.Download)) {}

    bool Reads(int status) const {
      return Form.ReadStatuses.empty() || std::ranges::count(Form.ReadStatuses, status) > 0;
    }

    void Sent(std::int64_t count) override {
      const auto& upload = Upload.Progress;
      Upload.MoveTo(std::min(upload.Start + count - upload.Framing, upload.Total));
    }

    void Received(int status, std::int64_t length, std::string_view bytes) override {
      if (!Reads(status)) {
        if (!Form.Sink)
          Unread.append(bytes.substr(0, TAnswer::UnreadLimit - std::min(Unread.size(), TAnswer::UnreadLimit)));
        return;
      }
      Form.Sink ? Form.Sink(bytes) : void(Body += bytes);
      if (TakesLength) Download.Progress.Total = length;
      Download.MoveTo(Download.Position() + std::ssize(bytes));
    }

    const TExchange& Form;
    /// The download's total is the size that the answer announces.
    const bool TakesLength;
    TMeter Upload, Download;
    std::string Body, Unread;
  };

  HoldCredentials();
  if (Logging && !exchange.StartTag.empty()) {
    const auto& url = exchange.Request.URL;
    auto line = std::string(exchange.StartTag);
    if (const TURLParts parts(url); exchange.StartNamesHost) {
      line.append(TURLParts(parts.Origin()).Authority).append(parts.Resource);
    } else {
      line += url;
    }
    Log(line);
  }
  // GetOAuthHeader ends its value with CR LF, and libcurl ends each line itself.
  for (auto& [name, value] : exchange.Request.Headers) {
    if (value.ends_with("\r\n")) value.resize(value.size() - 2);
  }
  exchange.Request.Agent = Agent;  // a copy, since a handler may change Agent meanwhile
  for (auto* name : {&exchange.Upload.Name, &exchange.Download.Name}) {
    if (!name->empty()) *name = Masked(*name);
  }
  exchange.Request.HoldsAnswer = !exchange.Sink;
  TListener listener(*this, exchange);
  auto result = HttpPerform(exchange.Request, listener);
  if (result.Error == heClientCertificateNeeded && exchange.RetriesForCertificate && !result.Sent) {
    result = HttpPerform(exchange.Request, listener);
  }

  if (result.Error) {
    if (Logging && LogLevel == llDetail) Log("HTTPS ERROR:" + std::to_string(result.Error) + ' ' + result.Detail);
    // The words may quote the address, and what an exception says ends up in the application's own logs.
    auto detail = Masked(result.Detail);
    const bool remembers = exchange.Failure == TFailure::LastError || exchange.Failure == TFailure::StreamedStep;
    if (remembers && result.Step == TStep::Send) {
      FLastError = result.Error;
      FLastErrorDetail = detail;
    }
    if (exchange.Failure != TFailure::LastError)
      Throw(exchange, result, Masked(exchange.Request.URL), std::move(detail));
    return {};
  }
  listener.Upload.Finish();
  listener.Download.Finish();
  if (Logging && !exchange.StatusTag.empty()) Log(std::string(exchange.StatusTag) + std::to_string(result.Status));
  if (Logging && LogLevel == llDetail && !exchange.AnswerTag.empty())
    Log(std::string(exchange.AnswerTag) + listener.Body);
  TAnswer answer = {result.Status, std::move(listener.Body), std::move(result.RawHeaders), std::move(listener.Unread)};
  if (FProbe) NoteAnswer(answer, exchange.Request.URL);
  return answer;
}

namespace {

/// A host that names no port of its own gets `port`.
std::string AddressOn(std::string_view scheme, std::string_view serverName, int port, std::string_view resource) {
  std::string address;
  address.reserve(scheme.size() + serverName.size() + resource.size() + 10);  // "://", ':', five digits and '/'
  address.append(scheme).append("://");
  // A name that would reach into the path, or name a user, is no host: the request fails at its connect step.
  const auto leaves = [](char c) { return c == '/' || c == '?' || c == '#' || c == '@' || c == '\\'; };
  if (!serverName.empty() && std::ranges::none_of(serverName, leaves)) {
    address += serverName;
    if (!Contains(serverName.substr(serverName.rfind(']') + 1), ":")) address.append(":").append(std::to_string(port));
  }
  address.append(resource.starts_with('/') ? "" : "/").append(resource);
  return address;
}

}  // namespace

std::string TVOVizodBase::HostAddress(std::string_view ServerName, std::string_view Resource) {
  if (FPort == 0) FPort = 443;
  return AddressOn(FHTTPS ? "https" : "http", ServerName, FPort, Resource);
}

std::string TVOVizodBase::PlainHostAddress(std::string_view ServerName, std::string_view Resource) {
  return AddressOn("http", ServerName, 80, Resource);
}

std::string TVOVizodBase::GenerateHeader(const TCoreCloudHeaders& Headers) {
  std::string block;
  for (const auto& [name, value] : Headers) block.append(name).append(": ").append(value).append("\r\n");
  return block;
}

}  // namespace kalvern
