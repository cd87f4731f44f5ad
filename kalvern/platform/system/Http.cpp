#include "kalvern/platform/system/Http.h"

#include <curl/curl.h>
#include <linux/tcp.h>  // the tcp_info of the running kernel, which glibc gives only in part
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "kalvern/platform/classes/Finally.h"
#include "kalvern/platform/classes/Strings.h"
#include "kalvern/platform/system/HttpClient.h"

namespace kalvern {

THttpTimeouts HttpTimeouts;
std::int64_t HttpAnswerLimit = 64LL * 1024 * 1024;

namespace {

using TStep = THttpResult::TStep;
/// The monotonic clock as the kernel last updated it, which reads no timer: the bound for a stall is whole seconds, and
/// a transfer asks for the time at each header line and each progress call.
struct TClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<TClock>;

  static time_point now() noexcept {
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &time);
    return time_point(std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec));
  }
};

constexpr long BufferSize = 256L * 1024;
// A block of a body that is read while it is still in the processor's cache when it is encrypted: a 256 KiB read
// leaves the cache before its end is sent.
constexpr long UploadBlock = 64L * 1024;
constexpr int MostRedirects = 10;
/// Room for the header lines of most answers, which would otherwise grow their text several times.
constexpr std::size_t HeadersBlock = 1024;

/// libcurl has no code of its own for the alert by which a server asks for a client certificate.
bool AsksForCertificate(std::string_view detail) { return Contains(detail, "certificate required"); }

THttpError ErrorOf(CURLcode code, std::string_view detail) {
  if (code != CURLE_OK && AsksForCertificate(detail)) return heClientCertificateNeeded;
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

/// Whether the text holds no CR, LF or NUL. Each search compares many characters at once: three of them cost less than
/// one loop that takes a character at a time.
bool IsOneLine(std::string_view text) {
  return text.find('\r') == text.npos && text.find('\n') == text.npos && text.find('\0') == text.npos;
}

/// Where the path, the query or the fragment of an address starts: at its first '/', '?' or '#', or at its end. This
/// reads each character once, where find_first_of would search its set for each.
std::size_t ResourceStart(std::string_view url) {
  return static_cast<std::size_t>(std::ranges::find_if(url, [](char c) { return c == '/' || c == '?' || c == '#'; }) -
                                  url.begin());
}

/// Why the request must not be sent, if there is a reason.
THttpResult Check(const THttpRequest& request, const TURLParts& url) {
  const auto sound = [](const TCoreCloudHeader& h) { return IsToken(h.header) && IsOneLine(h.value); };
  if (!SameText(url.Scheme, "https") && !SameText(url.Scheme, "http")) return {heUnrecognizedScheme, TStep::Connect};
  if (url.Authority.empty() || !IsOneLine(url.Authority)) return {heInvalidURL, TStep::Connect};
  if (!IsToken(request.Verb) || !IsOneLine(url.Resource)) return {heInvalidURL, TStep::Request};
  if (!IsOneLine(request.Agent) || !std::ranges::all_of(request.Headers, sound)) return {heInvalidHeader};
  return {};
}

/// SSL_CERT_FILE and SSL_CERT_DIR as getenv gives them, read in one walk over the environment instead of two.
std::pair<const char*, const char*> CertificateVariables() {
  constexpr std::string_view prefix = "SSL_CERT_";
  const char *file = nullptr, *folder = nullptr;
  for (char** entry = environ; entry && *entry; ++entry) {
    const char* variable = *entry;
    if (variable[0] != 'S' || std::strncmp(variable, prefix.data(), prefix.size()) != 0) continue;
    const char* rest = variable + prefix.size();
    if (!file && std::strncmp(rest, "FILE=", 5) == 0) file = rest + 5;
    if (!folder && std::strncmp(rest, "DIR=", 4) == 0) folder = rest + 4;
  }
  return {file, folder};
}

// While the library loads, so that OpenSSL's clean-up at exit comes after the destructors of the program's objects.
const bool CurlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
const curl_version_info_data* const Curl = curl_version_info(CURLVERSION_NOW);

std::string OrEmpty(const char* text) { return text ? text : ""; }

/// The forks of this process so far, counted in each child, so that a request need not ask the kernel for its process.
std::atomic<int> Forks = 0;
const bool ForksCounted = pthread_atfork(nullptr, nullptr, [] { Forks.fetch_add(1, std::memory_order_relaxed); }) == 0;

/// What was made in a process that has forked since belongs to the parent: cleaning it up would end the parent's TLS
/// sessions, so the child leaves it behind.
class TBirth {
 public:
  bool Inherited() const {
    return ForksCounted ? FForks != Forks.load(std::memory_order_relaxed) : FProcess != getpid();
  }

 private:
  int FForks = Forks.load(std::memory_order_relaxed);
  pid_t FProcess = getpid();
};

/// The connections that one thread keeps for all its handles, so that a handle which must go takes none with it. No
/// connection is shared between threads, so the share needs no lock.
class TConnections : public TBirth {
 public:
  TConnections() {
    if (FShare && curl_share_setopt(FShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT) != CURLSHE_OK) {
      curl_share_cleanup(std::exchange(FShare, nullptr));
    }
  }
  TConnections(const TConnections&) = delete;
  TConnections& operator=(const TConnections&) = delete;
  ~TConnections() {
    if (FShare && !Inherited()) curl_share_cleanup(FShare);  // closes the connections, through Close below
  }

  /// nullptr when libcurl could make none.
  CURLSH* Share() const { return FShare; }

  /// Before each request that must not be sent again. A read needs none of it: when its kept connection turns out to
  /// be dead, libcurl sends it again over a new one, which costs less than a system call for each request.
  void Prepare() {
    // A host that closes an idle connection says so first, and libcurl 7 takes those bytes for a sign of life. It would
    // send the request into the void, which a POST does not survive. Without them it sees the end and connects anew.
    if (poll(FSockets.data(), FSockets.size(), 0) <= 0) return;
    for (const auto& kept : FSockets) {
      if (kept.revents == 0) continue;
      shutdown(kept.fd, SHUT_RD);
      recv(kept.fd, nullptr, INT_MAX, MSG_DONTWAIT | MSG_TRUNC);
    }
  }

  /// The libcurl callbacks that keep track of the sockets, with these connections as their data. libcurl keeps the
  /// data of the handle that opened a connection for its close, so it must live as long as the share.
  static curl_socket_t Open(TConnections* self, curlsocktype /*purpose*/, curl_sockaddr* address) noexcept {
    const int handle = socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (handle >= 0) self->FSockets.push_back({handle, POLLIN, 0});
    return handle;
  }

  /// The socket of the connection between these ports, or -1. libcurl 7 gives no socket while its connection is new.
  int SocketOn(int localPort, int remotePort) const {
    const auto port = [](const sockaddr_storage& address) {
      return ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6&>(address).sin6_port
                                                 : reinterpret_cast<const sockaddr_in&>(address).sin_port);
    };
    for (const auto& kept : FSockets) {
      sockaddr_storage local{}, remote{};
      socklen_t localSize = sizeof local, remoteSize = sizeof remote;
      if (getsockname(kept.fd, reinterpret_cast<sockaddr*>(&local), &localSize) == 0 &&
          getpeername(kept.fd, reinterpret_cast<sockaddr*>(&remote), &remoteSize) == 0 && port(local) == localPort &&
          port(remote) == remotePort)
        return kept.fd;
    }
    return -1;
  }

  static int Close(TConnections* self, curl_socket_t handle) noexcept {
    std::erase_if(self->FSockets, [&](const pollfd& kept) { return kept.fd == handle; });
    return close(handle);
  }

 private:
  std::vector<pollfd> FSockets;
  CURLSH* FShare = CurlReady ? curl_share_init() : nullptr;
};

/// A libcurl handle.
class TClient : public TBirth {
 public:
  TClient() = default;
  TClient(const TClient&) = delete;
  TClient& operator=(const TClient&) = delete;
  ~TClient() {
    if (!Inherited()) curl_easy_cleanup(FHandle);
  }

  CURL* Handle() const { return FHandle; }

  /// The certificate file and folder that the handle has, at first libcurl's own; empty for none.
  std::string CertificateFile = OrEmpty(Curl->cainfo), CertificateFolder = OrEmpty(Curl->capath);

 private:
  CURL* FHandle = CurlReady ? curl_easy_init() : nullptr;
};

/// A client on loan from the calling thread, which keeps idle ones and their connections. Each transfer sets every
/// option that differs between requests, so that nothing of one request reaches the next; a kept handle keeps the
/// others, which spares clearing and setting them all for each request.
class TLoan {
 public:
  TLoan() {
    if (auto* kept = Kept()) {
      if (kept->Connections->Inherited()) {
        kept->Idle.clear();
        // Left behind whole, since a transfer that a handler forked from may still hold it.
        static_cast<void>(kept->Connections.release());
        kept->Connections = std::make_unique<TConnections>();
      }
      FConnections = kept->Connections.get();
      if (!kept->Idle.empty()) {
        FClient = std::move(kept->Idle.back());
        kept->Idle.pop_back();
      }
    } else {
      FOwn = std::make_unique<TConnections>();
      FConnections = FOwn.get();
    }
    FFresh = !FClient;
    if (FFresh) FClient = std::make_unique<TClient>();
  }
  TLoan(const TLoan&) = delete;
  TLoan& operator=(const TLoan&) = delete;
  ~TLoan() {
    if (!Handle() || FOwn || !FKept) return;  // a handle that goes leaves its connections in the share
    if (auto* kept = Kept()) kept->Idle.push_back(std::move(FClient));
  }

  CURL* Handle() const { return FClient->Handle(); }
  TClient& Client() const { return *FClient; }
  TConnections* Connections() const { return FConnections; }
  /// Whether the handle is new, and so has none of the options that stay with it yet.
  bool Fresh() const { return FFresh; }
  /// Gives the handle back to the thread at the end of the loan; without this call it goes.
  void Keep() { FKept = true; }

 private:
  struct TKept {
    std::unique_ptr<TConnections> Connections = std::make_unique<TConnections>();
    /// Before the connections go, since each handle leaves the share when it goes.
    std::vector<std::unique_ptr<TClient>> Idle;
  };

  /// nullptr for a request from a destructor that runs late in the end of the thread or the program.
  static TKept* Kept() {
    thread_local bool gone = false;
    if (gone) return nullptr;
    thread_local TKept kept;
    thread_local const TFinally marker([] { gone = true; });
    return &kept;
  }

  /// Only for a request that the thread can no longer keep anything for.
  std::unique_ptr<TConnections> FOwn;
  TConnections* FConnections = nullptr;
  std::unique_ptr<TClient> FClient;
  bool FFresh = false, FKept = false;
};

/// One request and its answer, without redirects.
class TTransfer {
 public:
  /// `url` holds the parts of the request's address.
  TTransfer(const THttpRequest& request, const TURLParts& url, THttpListener& listener)
      : FRequest(request),
        FURL(url),
        FListener(listener),
        FStart(request.BodyStream ? request.BodyStream->Position : 0) {}
  TTransfer(const TTransfer&) = delete;
  TTransfer& operator=(const TTransfer&) = delete;
  ~TTransfer() {
    // libcurl may write its words into the buffer until the option is set again, and the handle may outlive this.
    if (FLoan.Handle()) curl_easy_setopt(FLoan.Handle(), CURLOPT_ERRORBUFFER, nullptr);
  }

  THttpResult Run() {
    if (!FLoan.Handle()) return {heInternal, TStep::Open};
    if (!Reads()) FLoan.Connections()->Prepare();
    SetConnection();
    SetHeaders();
    SetBody();
    SetAnswer();
    if (FRefused != CURLE_OK) return Failed(ErrorOf(FRefused, ""), curl_easy_strerror(FRefused));
    auto* outer = std::exchange(Running, this);
    const CURLcode code = curl_easy_perform(FLoan.Handle());
    Running = outer;
    if (FThrown) std::rethrow_exception(FThrown);
    if (FRepeatRefused) {
      auto first = std::move(FResult.Detail);
      const auto error = AsksForCertificate(first) ? heClientCertificateNeeded : heConnectionAborted;
      return Failed(error, first.empty() ? "The connection died, and the request may not be repeated" : first);
    }
    if (FTooLarge) return Failed(heAnswerTooLarge, "HttpAnswerLimit is " + std::to_string(HttpAnswerLimit) + " bytes");
    if (FStalled) return Failed(heTimeout, "No byte moved in " + std::to_string(FStall.count()) + " seconds");
    if (code != CURLE_OK) return Failed(ErrorOf(code, FDetail), *FDetail ? FDetail : curl_easy_strerror(code));
    // libcurl takes an answer cut inside its headers for a whole one
    if (!FHeadersWhole) return Failed(heConnectionAborted, "The answer ended inside its headers");
    if (Cut())
      return Failed(heConnectionAborted, "The answer had no length, and its connection ended without close_notify");
    TellSent();
    // libcurl keeps more of a transfer than its options: the repeats on dead connections add up to its bound for them,
    // and a failed transfer may keep its buffer. So only a handle whose transfer took one attempt and succeeded stays;
    // one that held a password goes with it.
    if (FAttempts == 1 && FRequest.UserName.empty()) FLoan.Keep();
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
  /// The transfer that runs on this thread now, for the callbacks that libcurl gives no data of their own.
  static thread_local TTransfer* Running;

  /// Options that libcurl refuses fail the request: a request without one of them is not the one that was asked for.
  void Set(CURLoption option, auto value) {
    const CURLcode code = curl_easy_setopt(FLoan.Handle(), option, value);
    if (FRefused == CURLE_OK) FRefused = code;
  }

  /// For an option that is the same for every request on the handle: set once, when the handle is new.
  void Fix(CURLoption option, auto value) {
    if (FLoan.Fresh()) Set(option, value);
  }

  /// For a path that libcurl copies: set only when it is not the one that the handle `has`.
  void SetPath(CURLoption option, std::string& has, const char* path) {
    const std::string_view wanted = path ? path : "";
    if (has == wanted) return;
    Set(option, path);
    has = wanted;
  }

  template <class T>
  T Info(CURLINFO what) const {
    T value{};
    curl_easy_getinfo(FLoan.Handle(), what, &value);
    return value;
  }

  THttpResult Failed(THttpError error, std::string detail) {
    FResult.Error = error;
    FResult.Detail = std::move(detail);
    return std::move(FResult);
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
    const auto& url = FURL;
    constexpr auto printable = [](char c) { return c > ' ' && c < '\x7F'; };
    if (std::ranges::all_of(url.Resource, printable)) {
      Set(CURLOPT_URL, FRequest.URL.c_str());  // most addresses need no encoding, and so no copy
    } else {
      const auto resource = PercentEncode(url.Resource, printable);
      Set(CURLOPT_URL, (FRequest.URL.substr(0, FRequest.URL.size() - url.Resource.size()) + resource).c_str());
    }
    Fix(CURLOPT_PATH_AS_IS, 1L);
    Fix(CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
    Fix(CURLOPT_NOSIGNAL, 1L);
    Fix(CURLOPT_MAXCONNECTS, 16L);
    Set(CURLOPT_CONNECTTIMEOUT, long{HttpTimeouts.Connect});
    // libcurl's own check for a stall averages the speed over several seconds, and so ends a transfer that stops after
    // a burst that much later. Here the bound runs from the last byte that moved either way; libcurl calls at least
    // once a second.
    Fix(CURLOPT_NOPROGRESS, 0L);
    Set(CURLOPT_XFERINFODATA, this);
    Fix(
        CURLOPT_XFERINFOFUNCTION, +[](TTransfer* self, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) {
          return self->Moving(received + sent) ? 0 : 1;
        });
    Fix(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    Set(CURLOPT_ERRORBUFFER, &FDetail[0]);
    Fix(CURLOPT_SHARE, FLoan.Connections()->Share());
    Fix(CURLOPT_OPENSOCKETDATA, FLoan.Connections());
    Fix(CURLOPT_OPENSOCKETFUNCTION, TConnections::Open);
    Fix(CURLOPT_CLOSESOCKETDATA, FLoan.Connections());
    Fix(CURLOPT_CLOSESOCKETFUNCTION, TConnections::Close);
    // The variables may change between requests; where one is not set, libcurl's own holds.
    const auto [file, folder] = CertificateVariables();
    SetPath(CURLOPT_CAINFO, FLoan.Client().CertificateFile, file && *file ? file : Curl->cainfo);
    SetPath(CURLOPT_CAPATH, FLoan.Client().CertificateFolder, folder && *folder ? folder : Curl->capath);

    // libcurl 7 accepts a TLS connection that ends without close_notify as the end of an answer that has no length.
    // OpenSSL tells of each alert that it reads, so the answer is taken only when the host said that it is whole.
    Fix(
        CURLOPT_SSL_CTX_FUNCTION, +[](CURL*, void* context, void*) {
          SSL_CTX_set_info_callback(static_cast<SSL_CTX*>(context), [](const SSL*, int where, int alert) {
            if ((where & SSL_CB_READ_ALERT) == SSL_CB_READ_ALERT && (alert & 0xFF) == SSL_AD_CLOSE_NOTIFY && Running)
              Running->FClosedByHost = true;
          });
          return CURLE_OK;
        });

    // libcurl repeats a request whose kept connection died before the answer: a second payment, a second post. Each
    // attempt is announced here, once the connection is there and before the request goes to it.
    Set(CURLOPT_PREREQDATA, this);
    Fix(
        CURLOPT_PREREQFUNCTION, +[](TTransfer* self, char*, char*, int remotePort, int localPort) {
          self->FPorts = {localPort, remotePort};  // which of the thread's sockets it is, for NoteAcknowledged
          // A connection can also die after the host took the request: only a reading one is safe to repeat.
          ++self->FAttempts;
          self->FRepeatRefused = std::exchange(self->FResult.Sent, true) && !self->Reads();
          self->FMovedAt = TClock::now();  // the connection is there: from now on the bound for a stall holds
          if (self->FRepeatRefused) self->FResult.Detail = self->FDetail;  // why the first attempt ended
          return self->FRepeatRefused ? CURL_PREREQFUNC_ABORT : CURL_PREREQFUNC_OK;
        });
  }

  void SetHeaders() {
    // A name without a value keeps libcurl from adding a header of its own. libcurl only reads the list, so these lines
    // end the list of every request, and a request without headers of its own allocates none.
    static char accept[] = "Accept:", type[] = "Content-Type:", expect[] = "Expect:";
    static curl_slist suppressed[] = {{accept, &suppressed[1]}, {type, &suppressed[2]}, {expect, nullptr}};
    for (const auto& [name, value] : FRequest.Headers) {
      if (!SameText(name, "Content-Length")) FLines.push_back(Trim(value).empty() ? name + ';' : name + ": " + value);
    }
    FList.resize(FLines.size());
    for (std::size_t i = 0; i < FLines.size(); ++i) {
      FList[i] = {FLines[i].data(), i + 1 < FLines.size() ? &FList[i + 1] : suppressed};
    }
    Set(CURLOPT_HTTPHEADER, FList.empty() ? suppressed : FList.data());
    Set(CURLOPT_USERAGENT, FRequest.Agent.c_str());
    if (FRequest.UserName.empty()) return;
    Set(CURLOPT_USERNAME, std::string(FRequest.UserName).c_str());
    Set(CURLOPT_PASSWORD, std::string(FRequest.Password).c_str());
  }

  void SetBody() {
    const auto& verb = FRequest.Verb;
    Set(CURLOPT_HTTPGET, 1L);  // no upload, body or HEAD of a request before on this handle
    Set(CURLOPT_CUSTOMREQUEST, verb.c_str());
    FSize = FRequest.BodyStream ? std::max<std::int64_t>(FRequest.BodyStream->Size() - FStart, 0)
                                : std::ssize(FRequest.Body);
    if (verb == "HEAD") {
      Set(CURLOPT_NOBODY, 1L);
    } else if (FRequest.BodyStream && FSize > 0) {
      Set(CURLOPT_UPLOAD, 1L);
      Set(CURLOPT_INFILESIZE_LARGE, curl_off_t{FSize});
      Set(CURLOPT_UPLOAD_BUFFERSIZE, UploadBlock);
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
    Fix(CURLOPT_BUFFERSIZE, BufferSize);
    Set(CURLOPT_HEADERDATA, this);
    Fix(CURLOPT_HEADERFUNCTION, Callback<&TTransfer::TakeHeader>);
    Set(CURLOPT_WRITEDATA, this);
    Fix(CURLOPT_WRITEFUNCTION, Callback<&TTransfer::TakeBody>);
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

  /// Whether the request only reads, and so may be sent again.
  bool Reads() const { return FRequest.Verb == "GET" || FRequest.Verb == "HEAD"; }

  bool Bodiless() const { return FRequest.Verb == "HEAD" || FResult.Status == 204 || FResult.Status == 304; }

  /// Whether the body that libcurl took as whole may have been cut: over HTTPS, only close_notify ends one that has
  /// neither a length nor chunks.
  bool Cut() const {
    const bool delimited = FChunked || Info<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T) >= 0;
    // The address is read last: most answers are delimited.
    return !delimited && !Bodiless() && !FRedirected && !FClosedByHost && SameText(FURL.Scheme, "https");
  }

  std::size_t TakeHeader(std::span<char> bytes) {
    FMovedAt = TClock::now();  // libcurl's byte counts leave out the head and interim answers, which move all the same
    // Over all the answers to the request and the trailers behind a chunked body, so that interim answers or trailers
    // without end end as an endless header does.
    FHeaderBytes += std::ssize(bytes);
    if (FHeaderBytes > HttpAnswerLimit) return Refuse();
    if (FHeadersWhole) return bytes.size();  // a trailer
    const std::string_view line(bytes.data(), bytes.size());
    if (line.starts_with("HTTP/")) {  // of an interim answer, or the final one; libcurl has read its status by now
      FResult.RawHeaders.clear();
      FResult.RawHeaders.reserve(HeadersBlock);
      FChunked = FClosedByHost = false;
      FResult.Status = static_cast<int>(Info<long>(CURLINFO_RESPONSE_CODE));
    }
    FResult.RawHeaders += line;
    FHeadersWhole = FResult.Status >= 200 && (line == "\r\n" || line == "\n");
    const auto starts = [&](std::string_view name) {  // the first letter, in either case, spares most lines the rest
      return line.size() >= name.size() && (line[0] | 0x20) == (name[0] | 0x20) &&
             SameText(line.substr(0, name.size()), name);
    };
    if (starts("Transfer-Encoding:") && Contains(LowerCase(line), "chunked")) FChunked = true;
    const bool moved =
        (FResult.Status >= 301 && FResult.Status <= 303) || FResult.Status == 307 || FResult.Status == 308;
    if (moved && FRequest.Verb == "GET" && starts("Location:")) FRedirected = true;
    // Refused before its body comes when its length says that it would not fit.
    if (FHeadersWhole && FRequest.HoldsAnswer && !Bodiless() &&
        Info<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T) > HttpAnswerLimit)
      return Refuse();
    return bytes.size();
  }

  std::size_t TakeBody(std::span<char> bytes) {
    FReceived += std::ssize(bytes);
    if (FRequest.HoldsAnswer && FReceived > HttpAnswerLimit) return Refuse();
    const auto length = std::max<std::int64_t>(Info<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T), 0);
    if (!FRedirected) FListener.Received(FResult.Status, length, {bytes.data(), bytes.size()});
    return bytes.size();
  }

  /// False once `moved`, the bytes of bodies that went either way, stayed the same, no header line came, and the host
  /// acknowledged no byte, for longer than the bound for a stall. Before the connection is there,
  /// HttpTimeouts.Connect alone bounds the transfer.
  bool Moving(std::int64_t moved) {
    if (FStall.count() <= 0 || FMovedAt == TClock::time_point{}) return true;
    const auto now = TClock::now();
    if (moved != FMoved) {
      FMoved = moved;
      FMovedAt = now;
    } else if (now - FMovedAt >= std::chrono::seconds(1)) {
      NoteAcknowledged(now);
    }
    FStalled = now - FMovedAt > FStall;
    return !FStalled;
  }

  /// The system may hold megabytes that the process handed over, and send them for many seconds while the process
  /// writes nothing: the host's acknowledgements are then all that moves. They are asked for only after a second in
  /// which nothing else moved, so that a request that keeps moving makes no call for them.
  void NoteAcknowledged(TClock::time_point now) {
    tcp_info info{};
    socklen_t size = sizeof info;
    const int socket = FLoan.Connections()->SocketOn(FPorts.first, FPorts.second);
    if (socket < 0 || getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 ||
        size < offsetof(tcp_info, tcpi_bytes_acked) + sizeof info.tcpi_bytes_acked)
      return;
    if (std::exchange(FAcknowledged, info.tcpi_bytes_acked) == info.tcpi_bytes_acked) return;
    // Bytes were acknowledged since the last look: the latest acknowledgement is no older than the last of those.
    FMovedAt = std::max(FMovedAt, now - std::chrono::milliseconds(info.tcpi_last_ack_recv));
  }

  /// Ends the transfer because the answer is too large.
  std::size_t Refuse() {
    FTooLarge = true;
    return 0;
  }

  const THttpRequest& FRequest;
  const TURLParts& FURL;
  THttpListener& FListener;
  std::int64_t FStart, FSize = 0, FHandedOver = 0, FReceived = 0, FMoved = 0, FHeaderBytes = 0;
  int FAttempts = 0;
  /// The bytes that the host acknowledged on the connection, as last seen.
  std::uint64_t FAcknowledged = 0;
  /// The local and the remote port of the connection.
  std::pair<int, int> FPorts{-1, -1};
  bool FRepeatRefused = false, FHeadersWhole = false, FRedirected = false, FChunked = false, FClosedByHost = false,
       FTooLarge = false, FStalled = false;
  const std::chrono::seconds FStall{HttpTimeouts.Stall};
  TClock::time_point FMovedAt;
  CURLcode FRefused = CURLE_OK;
  THttpResult FResult;
  std::exception_ptr FThrown;
  char FDetail[CURL_ERROR_SIZE] = "";
  /// The request's header lines, and the list that libcurl reads of them.
  std::vector<std::string> FLines;
  std::vector<curl_slist> FList;
  TLoan FLoan;
};

thread_local TTransfer* TTransfer::Running = nullptr;

}  // namespace

std::string HttpErrorText(int error) {
  static constexpr std::pair<int, const char*> Texts[] = {
      {heAnswerTooLarge, "The answer is larger than the limit for answers"},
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
  if (const auto end = url.find("://"); end < ResourceStart(url)) {
    Scheme = url.substr(0, end);
    url.remove_prefix(end + 3);
  }
  Authority = url.substr(0, ResourceStart(url));
  Resource = url.substr(Authority.size());
}

std::string TURLParts::Origin() const {
  auto origin = LowerCase(Scheme) + "://" + LowerCase(Authority);
  if (origin.ends_with(SameText(Scheme, "https") ? ":443" : ":80")) origin.resize(origin.rfind(':'));
  return origin;
}

THttpResult HttpPerform(const THttpRequest& request, THttpListener& listener) {
  std::optional<THttpRequest> redirected;  // copied only when a redirect changes it
  const auto* current = &request;
  for (int redirects = 0; redirects <= MostRedirects; ++redirects) {
    const TURLParts from(current->URL);
    if (auto refusal = Check(*current, from); refusal.Error) return refusal;
    TTransfer transfer(*current, from, listener);
    auto result = transfer.Run();
    if (result.Error || !transfer.Redirected()) return result;
    // Check refuses an empty address, before anything of the request goes out.
    auto target = transfer.RedirectTarget();

    const TURLParts to(target);
    if (SameText(from.Scheme, "https") && SameText(to.Scheme, "http"))
      return {.Error = heInsecureRedirect, .Detail = HttpErrorText(heInsecureRedirect)};
    const bool sameOrigin = from.Origin() == to.Origin();
    if (!redirected) current = &redirected.emplace(request);
    if (!sameOrigin) {
      std::erase_if(redirected->Headers, [](const TCoreCloudHeader& h) {
        return SameText(h.header, "Authorization") || SameText(h.header, "Cookie");
      });
      redirected->UserName = redirected->Password = {};
    }
    redirected->URL = std::move(target);
  }
  return {heRedirectFailed};
}

}  // namespace kalvern
