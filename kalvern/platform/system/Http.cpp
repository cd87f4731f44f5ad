#include "kalvern/platform/system/Http.h"

#include <curl/curl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <exception>
#include <memory>
#include <utility>

#include "kalvern/platform/classes/Finally.h"
#include "kalvern/platform/classes/Strings.h"

namespace kalvern {

THttpTimeouts HttpTimeouts;

namespace {

using TStep = THttpResult::TStep;

constexpr long BufferSize = 256L * 1024;
constexpr int MostRedirects = 10;

THttpError ErrorOf(CURLcode code, std::string_view detail) {
  // libcurl has no code of its own for the alert by which a server asks for a client certificate.
  if (code != CURLE_OK && Contains(detail, "certificate required")) return heClientCertificateNeeded;
  switch (code) {
    case CURLE_OK:
      return heNone;
    case CURLE_OPERATION_TIMEDOUT:
      return heTimeout;
    case CURLE_URL_MALFORMAT:
      return heInvalidURL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return heNameNotResolved;
    case CURLE_ABORTED_BY_CALLBACK:
      return heCancelled;
    case CURLE_COULDNT_CONNECT:
      return heCannotConnect;
    case CURLE_PARTIAL_FILE:
    case CURLE_SEND_ERROR:
    case CURLE_SEND_FAIL_REWIND:
      return heConnectionAborted;
    case CURLE_RECV_ERROR:
      return heConnectionReset;
    case CURLE_SSL_CLIENTCERT:
      return heClientCertificateNeeded;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
      return heInvalidCertificate;
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL:  // the scheme was checked before, so this is an answer that is not HTTP/1.x
      return heInvalidAnswer;
    case CURLE_SSL_CONNECT_ERROR:
      return heSecureChannel;
    default:
      return heInternal;
  }
}

bool IsToken(std::string_view text) {
  return !text.empty() &&
         std::ranges::all_of(text, [](char c) { return IsAlphanumeric(c) || IsOneOf(c, "!#$%&'*+-.^_`|~"); });
}

bool IsOneLine(std::string_view text) { return text.find_first_of({"\r\n\0", 3}) == std::string_view::npos; }

/// Why the request must not be sent, if there is a reason.
THttpResult Check(const THttpRequest& request) {
  const TURLParts url(request.URL);
  const auto sound = [](const TCoreCloudHeader& h) { return IsToken(h.header) && IsOneLine(h.value); };
  if (!SameText(url.Scheme, "https") && !SameText(url.Scheme, "http")) return {heUnrecognizedScheme, TStep::Connect};
  if (url.Authority.empty() || !IsOneLine(url.Authority)) return {heInvalidURL, TStep::Connect};
  if (!IsToken(request.Verb) || !IsOneLine(url.Resource)) return {heInvalidURL, TStep::Request};
  if (!IsOneLine(request.Agent) || !std::ranges::all_of(request.Headers, sound)) return {heInvalidHeader};
  return {};
}

// While the library loads, so that OpenSSL's clean-up at exit comes after the destructors of the program's objects.
const bool CurlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;

/// A libcurl handle and the connections that it keeps.
class TClient {
 public:
  TClient() = default;
  TClient(const TClient&) = delete;
  TClient& operator=(const TClient&) = delete;
  ~TClient() {
    // An inherited handle is left behind: cleaning it up would end the TLS sessions of the parent process.
    if (!Inherited()) curl_easy_cleanup(FHandle);
  }

  CURL* Handle() const { return FHandle; }
  /// This process is a fork of the one that the connections belong to.
  bool Inherited() const { return FProcess != getpid(); }

  /// Before each request.
  void Prepare() {
    curl_easy_setopt(FHandle, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(FHandle, CURLOPT_OPENSOCKETFUNCTION, Open);
    curl_easy_setopt(FHandle, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(FHandle, CURLOPT_CLOSESOCKETFUNCTION, Close);

    // A host that closes an idle connection says so first, and libcurl 7 takes those bytes for a sign of life. It would
    // send the request into the void, which a POST does not survive. Without them it sees the end and connects anew.
    if (poll(FSockets.data(), FSockets.size(), 0) <= 0) return;
    for (const auto& kept : FSockets) {
      if (kept.revents == 0) continue;
      shutdown(kept.fd, SHUT_RD);
      recv(kept.fd, nullptr, INT_MAX, MSG_DONTWAIT | MSG_TRUNC);
    }
  }

 private:
  static curl_socket_t Open(TClient* self, curlsocktype /*purpose*/, curl_sockaddr* address) noexcept {
    const int handle = socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (handle >= 0) self->FSockets.push_back({handle, POLLIN, 0});
    return handle;
  }

  static int Close(TClient* self, curl_socket_t handle) noexcept {
    std::erase_if(self->FSockets, [&](const pollfd& kept) { return kept.fd == handle; });
    return close(handle);
  }

  std::vector<pollfd> FSockets;
  pid_t FProcess = getpid();
  CURL* FHandle = CurlReady ? curl_easy_init() : nullptr;
};

/// A client on loan from the calling thread, which keeps idle ones for the sake of their connections.
class TLoan {
 public:
  TLoan() {
    if (auto* idle = Idle(); idle && !idle->empty()) {
      FClient = std::move(idle->back());
      idle->pop_back();
    }
    if (!FClient || FClient->Inherited()) FClient = std::make_unique<TClient>();
    if (Handle()) FClient->Prepare();
  }
  TLoan(const TLoan&) = delete;
  TLoan& operator=(const TLoan&) = delete;
  ~TLoan() {
    if (!Handle()) return;
    curl_easy_reset(Handle());  // nothing of this user's stays
    if (auto* idle = Idle()) idle->push_back(std::move(FClient));
  }

  CURL* Handle() const { return FClient->Handle(); }

 private:
  using TClients = std::vector<std::unique_ptr<TClient>>;

  /// nullptr for a request from a destructor that runs late in the end of the thread or the program.
  static TClients* Idle() {
    thread_local bool gone = false;
    if (gone) return nullptr;
    thread_local TClients idle;
    thread_local const TFinally marker([] { gone = true; });
    return &idle;
  }

  std::unique_ptr<TClient> FClient;
};

/// One request and its answer, without redirects.
class TTransfer {
 public:
  TTransfer(const THttpRequest& request, THttpListener& listener)
      : FRequest(request), FListener(listener), FStart(request.BodyStream ? request.BodyStream->Position : 0) {}

  THttpResult Run() {
    if (!FLoan.Handle()) return {heInternal, TStep::Open};
    SetConnection();
    SetHeaders();
    SetBody();
    SetAnswer();
    const CURLcode code = curl_easy_perform(FLoan.Handle());
    if (FThrown) std::rethrow_exception(FThrown);
    FResult.Error = FRepeatRefused ? heConnectionAborted : ErrorOf(code, FDetail);
    if (!FResult.Error && !FHeadersWhole) {
      FResult.Error = heConnectionAborted;  // libcurl takes an answer cut inside its headers for a whole one
    }
    if (!FResult.Error) TellSent();
    return std::move(FResult);
  }

  /// Whether the answer sends a GET on to another address.
  bool Redirected() const { return FRedirected; }
  /// That address; empty when libcurl could make none of the Location header.
  std::string RedirectTarget() const {
    const char* target = Info<char*>(CURLINFO_REDIRECT_URL);
    return target ? target : "";
  }

 private:
  void Set(CURLoption option, auto value) { curl_easy_setopt(FLoan.Handle(), option, value); }

  template <class T>
  T Info(CURLINFO what) const {
    T value{};
    curl_easy_getinfo(FLoan.Handle(), what, &value);
    return value;
  }

  /// The libcurl callback for a member that handles bytes. No exception may cross libcurl, so it is kept for later.
  template <std::size_t (TTransfer::*Member)(std::span<char>), std::size_t Abort = 0>
  static std::size_t Callback(char* data, std::size_t /*one*/, std::size_t count, TTransfer* self) {
    try {
      return (self->*Member)({data, count});
    } catch (...) {
      self->FThrown = std::current_exception();
      return Abort;
    }
  }

  void SetConnection() {
    const TURLParts url(FRequest.URL);
    const auto resource = PercentEncode(url.Resource, [](char c) { return c > ' ' && c < '\x7F'; });
    Set(CURLOPT_URL, (FRequest.URL.substr(0, FRequest.URL.size() - url.Resource.size()) + resource).c_str());
    Set(CURLOPT_PATH_AS_IS, 1L);
    Set(CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
    Set(CURLOPT_NOSIGNAL, 1L);
    Set(CURLOPT_MAXCONNECTS, 16L);
    Set(CURLOPT_CONNECTTIMEOUT, long{HttpTimeouts.Connect});
    Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    Set(CURLOPT_LOW_SPEED_TIME, long{HttpTimeouts.Stall});
    Set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    Set(CURLOPT_ERRORBUFFER, &FDetail[0]);
    if (const char* file = std::getenv("SSL_CERT_FILE"); file && *file) Set(CURLOPT_CAINFO, file);
    if (const char* folder = std::getenv("SSL_CERT_DIR"); folder && *folder) Set(CURLOPT_CAPATH, folder);

    // libcurl repeats a request whose kept connection died before the answer: a second payment, a second post.
    if (FRequest.Verb == "GET" || FRequest.Verb == "PUT" || FRequest.Verb == "DELETE") return;
    Set(CURLOPT_PREREQDATA, this);
    Set(
        CURLOPT_PREREQFUNCTION, +[](TTransfer* self, char*, char*, int, int) {
          self->FRepeatRefused = std::exchange(self->FAttempted, true);
          return self->FRepeatRefused ? CURL_PREREQFUNC_ABORT : CURL_PREREQFUNC_OK;
        });
  }

  void SetHeaders() {
    const auto add = [&](const std::string& line) {
      FHeaders.reset(curl_slist_append(FHeaders.release(), line.c_str()));
    };
    for (const auto& [name, value] : FRequest.Headers) {
      if (!SameText(name, "Content-Length")) add(Trim(value).empty() ? name + ';' : name + ": " + value);
    }
    // A name without a value keeps libcurl from adding a header of its own.
    for (const char* line : {"Accept:", "Content-Type:", "Expect:"}) add(line);
    Set(CURLOPT_HTTPHEADER, FHeaders.get());
    Set(CURLOPT_USERAGENT, std::string(FRequest.Agent).c_str());
    if (FRequest.UserName.empty()) return;
    Set(CURLOPT_USERNAME, std::string(FRequest.UserName).c_str());
    Set(CURLOPT_PASSWORD, std::string(FRequest.Password).c_str());
  }

  void SetBody() {
    const auto& verb = FRequest.Verb;
    Set(CURLOPT_CUSTOMREQUEST, verb.c_str());
    FSize = FRequest.BodyStream ? std::max<std::int64_t>(FRequest.BodyStream->Size() - FStart, 0)
                                : std::ssize(FRequest.Body);
    if (verb == "HEAD") {
      Set(CURLOPT_NOBODY, 1L);
    } else if (FRequest.BodyStream && FSize > 0) {
      Set(CURLOPT_UPLOAD, 1L);
      Set(CURLOPT_INFILESIZE_LARGE, curl_off_t{FSize});
      Set(CURLOPT_UPLOAD_BUFFERSIZE, BufferSize);
      Set(CURLOPT_READDATA, this);
      Set(CURLOPT_READFUNCTION, Callback<&TTransfer::ReadBody, CURL_READFUNC_ABORT>);
      Set(CURLOPT_SEEKDATA, this);
      Set(
          CURLOPT_SEEKFUNCTION, +[](TTransfer* self, curl_off_t offset, int /*from the start*/) {
            self->FHandedOver = offset;
            return CURL_SEEKFUNC_OK;
          });
    } else if (FSize > 0 || (verb != "GET" && verb != "DELETE")) {
      Set(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{FSize});
      Set(CURLOPT_POSTFIELDS, FSize > 0 ? FRequest.Body.data() : "");
    }
  }

  void SetAnswer() {
    Set(CURLOPT_BUFFERSIZE, BufferSize);
    Set(CURLOPT_HEADERDATA, this);
    Set(CURLOPT_HEADERFUNCTION, Callback<&TTransfer::TakeHeader>);
    Set(CURLOPT_WRITEDATA, this);
    Set(CURLOPT_WRITEFUNCTION, Callback<&TTransfer::TakeBody>);
  }

  std::size_t ReadBody(std::span<char> buffer) {
    TellSent();
    if (FHandedOver == FSize) return 0;
    FRequest.BodyStream->Position = FStart + FHandedOver;
    const auto count = FRequest.BodyStream->Read(buffer.first(std::min(std::ssize(buffer), FSize - FHandedOver)));
    FHandedOver += static_cast<std::int64_t>(count);
    return count > 0 ? count : CURL_READFUNC_ABORT;
  }

  void TellSent() {
    if (FHandedOver > 0) FListener.Sent(FHandedOver);
  }

  std::size_t TakeHeader(std::span<char> bytes) {
    if (FHeadersWhole) return bytes.size();  // a trailer, behind a chunked body
    const std::string_view line(bytes.data(), bytes.size());
    if (line.starts_with("HTTP/")) FResult.RawHeaders.clear();  // of an interim answer
    FResult.RawHeaders += line;
    FResult.Status = static_cast<int>(Info<long>(CURLINFO_RESPONSE_CODE));
    FHeadersWhole = FResult.Status >= 200 && (line == "\r\n" || line == "\n");
    const bool moved =
        (FResult.Status >= 301 && FResult.Status <= 303) || FResult.Status == 307 || FResult.Status == 308;
    if (moved && FRequest.Verb == "GET" && SameText(line.substr(0, 9), "Location:")) FRedirected = true;
    return bytes.size();
  }

  std::size_t TakeBody(std::span<char> bytes) {
    const auto length = std::max<std::int64_t>(Info<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T), 0);
    if (!FRedirected) FListener.Received(FResult.Status, length, {bytes.data(), bytes.size()});
    return bytes.size();
  }

  const THttpRequest& FRequest;
  THttpListener& FListener;
  std::int64_t FStart, FSize = 0, FHandedOver = 0;
  bool FAttempted = false, FRepeatRefused = false, FHeadersWhole = false, FRedirected = false;
  THttpResult FResult;
  std::exception_ptr FThrown;
  char FDetail[CURL_ERROR_SIZE] = "";
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> FHeaders{nullptr, curl_slist_free_all};
  TLoan FLoan;  // last, so that the handle forgets the members above before they go
};

}  // namespace

std::string HttpErrorText(int error) {
  static constexpr std::pair<int, const char*> Texts[] = {
      {heTimeout, "The request timed out"},
      {heInternal, "The HTTP client failed"},
      {heInvalidURL, "The address is not valid"},
      {heUnrecognizedScheme, "The address is neither http nor https"},
      {heNameNotResolved, "The host name could not be resolved"},
      {heCancelled, "The body could not be sent whole"},
      {heCannotConnect, "No connection to the host could be made"},
      {heConnectionAborted, "The connection ended before the answer was whole"},
      {heConnectionReset, "The host reset the connection"},
      {heInsecureRedirect, "A redirect leads from HTTPS to HTTP"},
      {heClientCertificateNeeded, "The host asks for a client certificate"},
      {heInvalidCertificate, "The host's certificate is not trusted"},
      {heInvalidAnswer, "The host sent no valid answer"},
      {heInvalidHeader, "A request header is not valid"},
      {heRedirectFailed, "The host redirected too often"},
      {heSecureChannel, "The secure connection could not be set up"},
  };
  const auto* found = std::ranges::find(Texts, error, &std::pair<int, const char*>::first);
  return found == std::end(Texts) ? "" : found->second;
}

TURLParts::TURLParts(std::string_view url) {
  if (const auto end = url.find("://"); end < url.find_first_of("/?#")) {
    Scheme = url.substr(0, end);
    url.remove_prefix(end + 3);
  }
  Authority = url.substr(0, url.find_first_of("/?#"));
  Resource = url.substr(Authority.size());
}

std::string TURLParts::Origin() const {
  auto origin = LowerCase(Scheme) + "://" + LowerCase(Authority);
  if (origin.ends_with(SameText(Scheme, "https") ? ":443" : ":80")) origin.resize(origin.rfind(':'));
  return origin;
}

THttpResult HttpPerform(THttpRequest request, THttpListener& listener) {
  for (int redirects = 0; redirects <= MostRedirects; ++redirects) {
    if (auto refusal = Check(request); refusal.Error) return refusal;
    TTransfer transfer(request, listener);
    auto result = transfer.Run();
    if (result.Error || !transfer.Redirected()) return result;
    // Check refuses an empty address, before anything of the request goes out.
    auto target = transfer.RedirectTarget();

    const TURLParts from(request.URL), to(target);
    if (SameText(from.Scheme, "https") && SameText(to.Scheme, "http")) return {heInsecureRedirect};
    if (from.Origin() != to.Origin()) {
      std::erase_if(request.Headers, [](const TCoreCloudHeader& h) {
        return SameText(h.header, "Authorization") || SameText(h.header, "Cookie");
      });
      request.UserName = request.Password = {};
    }
    request.URL = std::move(target);
  }
  return {heRedirectFailed};
}

}  // namespace kalvern
