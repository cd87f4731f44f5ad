/*
 * Runs an HTTP and HTTPS server on a loopback port inside the test process and answers its
 * requests from a script. The constructor rewrites the host settings to ".localhost" names with
 * the server's port; a request that arrives gets its public address back and is compared with the
 * front of the script. The reply found there also decides how the connection goes on, stalls or
 * breaks. Script, fallback and recorded requests are shared between the test's thread and the
 * connection threads under one lock. A test sets up its expectations before the client acts, then
 * calls Verify, then Reset.
 */
#include "tests/support/LoopbackService.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <poll.h>

#include <csignal>
#include <deque>
#include <mutex>
#include <thread>

#include "kalvern/core/wire/Hosts.h"
#include "kalvern/platform/classes/Strings.h"
#include "kalvern/platform/system/Files.h"
#include "kalvern/platform/system/Http.h"

namespace kalvern::test {
namespace {

// The deleter is a plain function pointer, so it must be given even for an empty pointer.
template <class T>
using TOwned = std::unique_ptr<T, void (*)(T*)>;

struct TCertificate {
  TOwned<EVP_PKEY> Key{EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), EVP_PKEY_free};
  TOwned<X509> Certificate{X509_new(), X509_free};
};

/// A new certificate for all the hosts, which `issuer` signs, or itself when there is none; or, for an authority, one
/// that may sign others. It also holds hosts that anyone can rent, with a valid certificate, beside the services' own:
/// user content, API gateways, buckets.
TCertificate MakeCertificate(const TCertificate* issuer = nullptr, bool authority = false) {
  // A wildcard in a certificate covers one label, so each level at which tests make up names needs
  // its own entry.
  std::string names =
      "IP:127.0.0.1,DNS:localhost,DNS:*.example.localhost,DNS:*.pryv.io.localhost,DNS:*.googleusercontent.com."
      "localhost,DNS:*.execute-api.us-east-1.amazonaws.com.localhost,DNS:*.s3.amazonaws.com.localhost";
  // Hosts still holds the public names here: the service rewrites them only after its server, and
  // so this certificate, is made.
  for (const auto* host : Hosts.All()) {
    auto name = std::string(TURLParts(*host).Authority) + ".localhost";
    // A form with a "*" in its first label stands for hosts that a wildcard of that label covers.
    if (name.find('*') != std::string::npos) name.replace(0, name.find('.'), "*");
    names.append(",DNS:").append(name);
    // The wildcard does not cover the bare name, so such a host needs both entries.
    if (host->Kind() == hoDomain) names.append(",DNS:*.").append(name);
  }
  TCertificate made;
  X509* certificate = made.Certificate.get();
  // The field counts from zero, so 2 means X.509 version 3, which extensions require.
  X509_set_version(certificate, 2);
  // Valid from an hour ago until a day ahead.
  X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
  X509_set_pubkey(certificate, made.Key.get());
  // The authority's subject differs from that of the certificate it signs; with equal names that
  // certificate would look self-signed.
  X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate), "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(authority ? "test authority" : "test"), -1, -1, 0);
  const auto& signer = issuer ? *issuer : made;
  X509_set_issuer_name(certificate, X509_get_subject_name(signer.Certificate.get()));
  const TOwned<X509_EXTENSION> extension(
      authority ? X509V3_EXT_conf_nid(nullptr, nullptr, NID_basic_constraints, "critical,CA:TRUE")
                : X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, names.c_str()),
      X509_EXTENSION_free);
  // X509_add_ext stores a copy, so `extension` still frees its own.
  X509_add_ext(certificate, extension.get(), -1);
  // Comes last, because the signature covers every field set above.
  X509_sign(certificate, signer.Key.get(), EVP_sha256());
  return made;
}

// The context takes its own references, so the certificate passed in may be a temporary.
void Use(SSL_CTX* context, const TCertificate& certificate) {
  SSL_CTX_use_certificate(context, certificate.Certificate.get());
  SSL_CTX_use_PrivateKey(context, certificate.Key.get());
}

void Save(const TCertificate& certificate, const std::string& fileName) {
  // BIO_vfree returns nothing, as the deleter's type demands, unlike BIO_free. Freeing the BIO
  // also flushes and closes the file.
  const TOwned<BIO> file(BIO_new_file(fileName.c_str(), "w"), BIO_vfree);
  PEM_write_bio_X509(file.get(), certificate.Certificate.get());
}

/// A kept connection holds its thread, so a pool of fixed size could run dry.
struct TThreadForEach : httplib::TaskQueue {
  void enqueue(std::function<void()> work) override { Threads.emplace_back(std::move(work)); }
  // Destroying a jthread joins it, so this waits for all connections to end. They do so because
  // ~TServer sets FStopping first.
  void shutdown() override { Threads.clear(); }

  std::vector<std::jthread> Threads;
};

}  // namespace

/// Requests are read off the connection here, because httplib's parser decodes header values, reorders headers and
/// takes multipart bodies apart, and the tests are about exact bytes.
class TLoopbackService::TServer : public httplib::Server {
 public:
  // Both contexts are complete before the listening thread starts, since connection threads use
  // them without a lock. The last loop returns only when the server runs, so that a stop() soon
  // after finds something to stop.
  explicit TServer(TLoopbackService& service) : FService(service) {
    const auto trusted = MakeCertificate();
    Use(FContext.get(), trusted);
    Save(trusted, CertificateFile);
    // A private authority that nothing trusts, as the system's store does not know one.
    const auto authority = MakeCertificate(nullptr, true);
    Use(FUntrustedContext.get(), MakeCertificate(&authority));
    Save(authority, UntrustedAuthorityFile);
    // httplib takes ownership of the queue.
    new_task_queue = [] { return new TThreadForEach; };
    set_tcp_nodelay(true);
    Port = bind_to_any_port("127.0.0.1");
    ::listen(svr_sock_, SOMAXCONN);
    FThread = std::jthread([this] { listen_after_bind(); });
    while (!is_running()) std::this_thread::yield();
  }
  ~TServer() override {
    // Must precede stop() and join(): the waits on idle connections end only when they see this
    // flag, and the listening thread in turn waits for them.
    FStopping = true;
    stop();
    FThread.join();
    DeleteFile(CertificateFile);
    DeleteFile(UntrustedAuthorityFile);
  }

  // Member initialisers create both files before the constructor's body writes the certificates
  // into them.
  const std::string CertificateFile = CreateTemporaryFile(), UntrustedAuthorityFile = CreateTemporaryFile();
  int Port = 0;
  std::atomic<int> Connections = 0;
  // Read when a connection opens, so a change leaves connections that are already open as they
  // are.
  std::atomic<bool> DemandsCertificate = false, PresentsUntrusted = false;

 private:
  // `Socket` is not owned here; process_and_close_socket closes it. `TLS` stays null for plain
  // HTTP. `Pending` holds bytes that arrived and are not used up, which may include the start of
  // the next request.
  struct TPeer {
    int Socket;
    TOwned<SSL> TLS{nullptr, SSL_free};
    std::string Pending = {};
  };

  // Polls in slices of 10 ms to notice FStopping. An error or a hang-up also gives true, and the
  // read that follows then reports it.
  bool Await(int socket) const {
    pollfd wanted{socket, POLLIN, 0};
    while (!FStopping && poll(&wanted, 1, 10) == 0) {
    }
    return !FStopping;
  }

  // Appends what one read yields, `most` bytes at the most. False when the peer closed, the read
  // failed or the service stops.
  bool Receive(TPeer& peer, int most = 16384) const {
    char bytes[16384];
    // A record that TLS took off the socket whole may still hold bytes that were not asked for.
    const bool buffered = peer.TLS && SSL_pending(peer.TLS.get()) > 0;
    if (!buffered && !Await(peer.Socket)) return false;
    most = std::min<int>(most, sizeof bytes);
    const auto count = peer.TLS ? SSL_read(peer.TLS.get(), bytes, most) : recv(peer.Socket, bytes, most, 0);
    if (count > 0) peer.Pending.append(bytes, count);
    return count > 0;
  }

  // Gives nothing when the connection ends before a request is complete, which is also how a kept
  // connection normally ends.
  std::optional<TRequest> ReadRequest(TPeer& peer) const {
    while (!Contains(peer.Pending, "\r\n\r\n")) {
      if (!Receive(peer)) return std::nullopt;
    }
    const auto headSize = peer.Pending.find("\r\n\r\n") + 4;
    // Without the final blank line, so that no empty header results: "GET / HTTP/1.1\r\nHost:
    // a\r\n\r\n" has a headSize of 27, and the 23 characters kept make two lines.
    const auto head = ReplaceAll(peer.Pending.substr(0, headSize - 4), "\r\n", "\n");
    const auto lines = Pieces(head, '\n');
    TRequest request{.Verb = std::string(Pieces(lines[0], ' ')[0]), .Headers = {lines.begin() + 1, lines.end()}};
    request.ActualURL =
        ((peer.TLS ? "https://" : "http://") + request.Header("Host")).append(Pieces(lines[0], ' ').at(1));
    request.URL = FService.Public(request.ActualURL);
    // A missing or unreadable length counts as an empty body.
    const auto size = TryStrTo<std::size_t>(request.Header("Content-Length")).value_or(0);
    // Must look at the script now, as Answer takes the entry off only after the body is read. A
    // body that came along with the head leaves nothing to slow down.
    const bool slowly = peer.Pending.size() < headSize + size && FService.NextEnd() == TReply::TEnd::DrainSlowly;
    if (slowly) {
      constexpr int small = 16 * 1024;
      setsockopt(peer.Socket, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    }
    while (peer.Pending.size() < headSize + size) {
      // 4096 bytes each 100 ms make about 40 KB/s, so a body of 1 MB takes some 25 s.
      if (slowly) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (!Receive(peer, slowly ? 4096 : 16384)) return std::nullopt;
    }
    request.Body = peer.Pending.substr(headSize, size);
    // Bytes beyond this request stay for the next call.
    peer.Pending.erase(0, headSize + size);
    return request;
  }

  // False once the client is gone, which is what ends the endless replies.
  bool Write(TPeer& peer, std::string_view text) const {
    return peer.TLS ? SSL_write(peer.TLS.get(), text.data(), static_cast<int>(text.size())) > 0
                    : send(peer.Socket, text.data(), text.size(), 0) > 0;
  }

  /// TLS 1.3 lets a server ask for a certificate once the handshake is done; the client that has none sends an empty
  /// one, which the server answers with the alert.
  void DemandCertificateNow(TPeer& peer) const {
    if (!peer.TLS) return;
    SSL_set_verify(peer.TLS.get(), SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
    // This only queues the demand; SSL_do_handshake sends it. The read after that takes in the
    // client's empty certificate, and OpenSSL answers it with the alert.
    if (SSL_verify_client_post_handshake(peer.TLS.get()) != 1) ADD_FAILURE() << "The client offers no later handshake";
    SSL_do_handshake(peer.TLS.get());
    Receive(peer);
  }

  /// Whether the connection stays open.
  bool Send(TPeer& peer, const TReply& reply) const {
    using enum TReply::TEnd;
    // Returns when the client closes or sends more, or when the service stops.
    if (reply.End == Stall) Receive(peer);
    if (reply.End == CertificateRequired) DemandCertificateNow(peer);
    if (reply.End == Stall || reply.End == CutBeforeAnswer || reply.End == CertificateRequired) return false;
    const auto later = [&](std::string_view line) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      return !FStopping && Write(peer, line);
    };
    for (int i = 0; reply.End == Processing && i < 6; ++i) {
      if (!later("HTTP/1.1 102 Processing\r\n\r\n")) return false;
    }
    while (reply.End == EndlessProcessing && !FStopping && Write(peer, "HTTP/1.1 102 Processing\r\n\r\n")) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (reply.End == EndlessProcessing) return false;
    auto text = "HTTP/1.1 " + std::to_string(reply.Status) + " Status\r\n";
    if (reply.End == HeaderEachSecond) {
      // The exchange leaves `text` empty, so the status line does not go out a second time with
      // the remaining headers.
      if (!Write(peer, std::exchange(text, ""))) return false;
      for (int i = 0; i < 8; ++i) {
        if (!later("X-Wait: " + std::to_string(i) + "\r\n")) return false;
      }
    }
    for (const auto& line : reply.Headers) text += line + "\r\n";
    // For CutInBody one byte more is announced than is sent: a body of 10 bytes claims 11, so the
    // close that follows cuts it short.
    const auto length = reply.Body.size() + (reply.End == CutInBody ? 1 : 0);
    // For these the client must find the end by other means than a length, such as a
    // Transfer-Encoding line among the reply's own headers.
    const bool delimited = reply.End != ClosedWithoutLength && reply.End != CutWithoutLength && reply.End != Endless &&
                           reply.End != EndlessTrailers;
    if (delimited) text += "Content-Length: " + std::to_string(length) + "\r\n";
    text += "\r\n";
    if (reply.End != Trickle) text += reply.Body;
    const int together = !delimited;  // the close arrives with the answer's last bytes
    // Corked, a segment that is not full waits for more data or the close. Linux holds it for 200
    // ms at most, so the trailer lines below still flow. The value 0 lets a delimited answer go at
    // once.
    setsockopt(peer.Socket, IPPROTO_TCP, TCP_CORK, &together, sizeof together);
    Write(peer, text);
    while (reply.End == EndlessTrailers && !FStopping && Write(peer, "X-More: " + std::string(40, '1') + "\r\n")) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A body of 10 bytes takes 15 s this way.
    for (std::size_t sent = 0; reply.End == Trickle && sent < reply.Body.size() && !FStopping; ++sent) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      Write(peer, reply.Body.substr(sent, 1));
    }
    if (reply.End == Endless) {
      const timeval patience{5, 0};  // so that a client that neither reads nor closes cannot hold the service
      setsockopt(peer.Socket, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
      // With a limit of 1 MiB, the bound is 8 MiB or 128 of these blocks.
      const std::string more(64 * 1024, ' ');
      // Far beyond the bound that a client keeps, and yet not for ever, so that a download also comes to an end.
      const auto most = 8 * FService.AnswerLimit();
      for (std::int64_t sent = 0; !FStopping && sent < most && Write(peer, more); sent += std::ssize(more)) {
      }
    }
    // The close_notify tells the client that the body is complete; CutWithoutLength leaves it out.
    if (reply.End == ClosedWithoutLength && peer.TLS) SSL_shutdown(peer.TLS.get());
    // These answers are complete by their length, so another request may follow. After the others
    // the close is part of the behaviour.
    return reply.End == Whole || reply.End == Trickle || reply.End == HeaderEachSecond || reply.End == Processing ||
           reply.End == DrainSlowly;
  }

  /// Answers the client's first handshake message with the alert, in the clear, as before any key is agreed.
  void RefuseWithoutCertificate(int socket) const {
    char hello[16384];
    // Takes the handshake message off the socket before the alert goes out.
    recv(socket, hello, sizeof hello, 0);
    constexpr char Alert[] = {'\x15', '\x03', '\x03', '\x00', '\x02', '\x02', '\x74'};  // fatal, certificate_required
    send(socket, Alert, sizeof Alert, 0);
  }

  // Serves one connection on its own thread, from the first byte to the close, in place of
  // httplib's own processing. `first` also serves as a flag: zero means that no request is to be
  // read, because nothing arrived, the handshake failed or a certificate is demanded.
  bool process_and_close_socket(socket_t socket) override {
    ++Connections;
    TPeer peer{socket};
    char first = 0;
    // MSG_PEEK leaves the byte in place, since SSL_accept or ReadRequest needs it again.
    if (Await(socket) && recv(socket, &first, 1, MSG_PEEK) == 1 && first == '\x16') {  // a TLS handshake
      peer.TLS.reset(SSL_new((PresentsUntrusted ? FUntrustedContext : FContext).get()));
      SSL_set_fd(peer.TLS.get(), socket);
      if (DemandsCertificate) RefuseWithoutCertificate(socket);
      if (DemandsCertificate || SSL_accept(peer.TLS.get()) != 1) first = 0;
    }
    while (const auto request = first ? ReadRequest(peer) : std::nullopt) {
      if (!Send(peer, FService.Answer(*request))) break;
    }
    // Closing over unread bytes would reset the connection and take the last alert with it.
    ::shutdown(socket, SHUT_WR);
    // Resetting TLS first makes Receive read raw bytes, and leaves the socket open, as SSL_set_fd
    // does not hand it over. Then whatever still comes is dropped until the client closes or the
    // service stops.
    for (peer.TLS.reset(); Receive(peer);) peer.Pending.clear();
    return close(socket) == 0;
  }

  TLoopbackService& FService;
  TOwned<SSL_CTX> FContext{SSL_CTX_new(TLS_server_method()), SSL_CTX_free},
      FUntrustedContext{SSL_CTX_new(TLS_server_method()), SSL_CTX_free};
  std::atomic<bool> FStopping = false;
  std::jthread FThread;
};

struct TLoopbackService::TState {
  std::mutex Lock;
  // A deque, because adding at the back and removing at the front leave references to other
  // entries valid, and Expect hands out such references.
  std::deque<TExpectation> Script;
  std::function<TReply(const TRequest&)> Otherwise;
  std::vector<TRequest> Requests;
};

// FState is made before FServer and destroyed after it, so the connection threads, which end with
// the server, find the state for as long as they run.
TLoopbackService::TLoopbackService() : FState(std::make_unique<TState>()), FServer(std::make_unique<TServer>(*this)) {
  // Otherwise a write to a connection that the client has closed would end the whole test process.
  std::signal(SIGPIPE, SIG_IGN);
  // OpenSSL looks at this variable when a default trust store is loaded, so it must be set before
  // the first client does that.
  setenv("SSL_CERT_FILE", FServer->CertificateFile.c_str(), 1);
  setenv("no_proxy", "*", 1);
  // Needs the port, and therefore the server, to exist.
  for (auto* host : Hosts.All()) *host = Local(*host);
}

// Defined here, where TState and TServer are complete types, as their unique_ptrs require.
TLoopbackService::~TLoopbackService() = default;

TLoopbackService& TLoopbackService::Instance() {
  OPENSSL_init_ssl(0, nullptr);  // first, so that OpenSSL outlives the service's threads at exit
  static TLoopbackService service;
  return service;
}

// The reference is filled in after the lock is released, so the chain of Headers, Body, Reply and
// End must be finished before the client sends its request.
TExpectation& TLoopbackService::Expect(std::string line) {
  const std::scoped_lock lock(FState->Lock);
  FState->Script.emplace_back().FLine = std::move(line);
  return FState->Script.back();
}

void TLoopbackService::Otherwise(std::function<TReply(const TRequest&)> answer) {
  const std::scoped_lock lock(FState->Lock);
  FState->Otherwise = std::move(answer);
}

void TLoopbackService::Otherwise(const TReply& reply) {
  // The other overload takes the lock; taking it here too would deadlock.
  Otherwise([reply](const TRequest&) { return reply; });
}

bool TLoopbackService::BreakAt(std::size_t index, const TReply& reply) {
  const std::scoped_lock lock(FState->Lock);
  if (index >= FState->Script.size()) return false;
  // Only shrinks, given the check above: index 2 in a script of five leaves three entries, the
  // third with the new reply.
  FState->Script.resize(index + 1);
  FState->Script.back().FReply = reply;
  return true;
}

TReply::TEnd TLoopbackService::NextEnd() const {
  const std::scoped_lock lock(FState->Lock);
  return FState->Script.empty() ? TReply::TEnd::Whole : FState->Script.front().FReply.End;
}

// Records the request even when it is unexpected. A scripted entry is used up whether or not it
// matches, so one mismatch does not shift the entries after it.
TReply TLoopbackService::Answer(const TRequest& request) {
  const std::scoped_lock lock(FState->Lock);
  FState->Requests.push_back(request);
  const auto line = request.Verb + ' ' + request.URL;
  if (FState->Script.empty()) {
    // Runs under the lock, so the function must not call a method that takes it, such as Expect or
    // Requests.
    if (FState->Otherwise) return FState->Otherwise(request);
    ADD_FAILURE() << "Unexpected request: " << line;
    return {500};
  }
  const auto expected = std::move(FState->Script.front());
  FState->Script.pop_front();
  const auto compare = [&](const char* part, const std::string& actual, const std::string& pattern) {
    EXPECT_TRUE(Matches(actual, pattern))
        << part << " of " << expected.FLine << "\n  arrived:  " << testing::PrintToString(actual)
        << "\n  expected: " << testing::PrintToString(pattern);
  };
  compare("Address", line, expected.FLine);
  // Joined into one text, so order and number count, and "<*>" can span lines: "A: 1" followed by
  // "<*>" accepts any further headers.
  if (expected.FHeaders) compare("Headers", Join(request.OwnHeaders(), "\n"), Join(*expected.FHeaders, "\n"));
  // Loopback addresses in the body are turned back first; those in headers are compared as they
  // arrived.
  if (expected.FBody) compare("Body", Public(request.Body), *expected.FBody);
  return expected.FReply;
}

void TLoopbackService::Verify() {
  const std::scoped_lock lock(FState->Lock);
  // Takes the script out, so a second Verify does not report the same entries again.
  for (const auto& expected : std::exchange(FState->Script, {})) ADD_FAILURE() << "Never arrived: " << expected.FLine;
}

// The connection count and the two certificate switches keep their values.
void TLoopbackService::Reset() {
  const std::scoped_lock lock(FState->Lock);
  FState->Script.clear();
  FState->Requests.clear();
  FState->Otherwise = {};
}

std::int64_t TLoopbackService::AnswerLimit() const {
  const std::scoped_lock lock(FState->Lock);
  return HttpAnswerLimit;
}

std::vector<TRequest> TLoopbackService::Requests() const {
  const std::scoped_lock lock(FState->Lock);
  return FState->Requests;
}

int TLoopbackService::Connections() const { return FServer->Connections; }

void TLoopbackService::DemandClientCertificate(bool demand) { FServer->DemandsCertificate = demand; }

void TLoopbackService::PresentUntrustedCertificate(bool present) { FServer->PresentsUntrusted = present; }

std::string TLoopbackService::UntrustedAuthorityFile() const { return FServer->UntrustedAuthorityFile; }

std::string TLoopbackService::Local(std::string_view url) const {
  const auto resource = TURLParts(url).Resource;
  return std::string(url.substr(0, url.size() - resource.size()))
      .append(".localhost:" + std::to_string(FServer->Port))
      .append(resource);
}

std::string TLoopbackService::Public(std::string_view text) const {
  const auto port = std::to_string(FServer->Port);
  // The second form is the one with an encoded colon, as in an address carried inside a query or a
  // form.
  return ReplaceAll(ReplaceAll(text, ".localhost:" + port, ""), ".localhost%3A" + port, "");
}

std::string TRequest::Header(std::string_view name) const {
  for (const std::string_view line : Headers) {
    if (SameText(line.substr(0, line.find(':')), name)) return std::string(Trim(line.substr(name.size() + 1)));
  }
  return {};
}

TLines TRequest::OwnHeaders() const {
  auto own = Headers;
  // Compares the names with exact case, so "host:" would stay in the list.
  std::erase_if(own, [](const std::string& line) {
    return line.starts_with("Host:") || line.starts_with("User-Agent:") || line.starts_with("Content-Length:");
  });
  return own;
}

bool Matches(std::string_view text, std::string_view pattern) {
  const auto star = pattern.find("<*>");
  if (star == std::string_view::npos) return text == pattern;
  if (!text.starts_with(pattern.substr(0, star))) return false;
  // Tries each possible end of the run, the empty one included: for "a/12/b" and "a/<*>/b" the
  // rest "/b" fits at position 4. The bound includes text.size(), so that a pattern ending in
  // "<*>" also matches where nothing is left.
  for (auto rest = star; rest <= text.size(); ++rest) {
    if (Matches(text.substr(rest), pattern.substr(star + 3))) return true;
  }
  return false;
}

TExpectation& TExpectation::Headers(TLines lines) {
  // An empty list demands that there are no such headers; without this call they are not compared.
  FHeaders = std::move(lines);
  return *this;
}

TExpectation& TExpectation::Body(std::string body) {
  FBody = std::move(body);
  return *this;
}

TExpectation& TExpectation::Reply(int status, std::string body, TLines headers) {
  // Replaces the whole reply and so sets End back to Whole; End must be called after Reply.
  FReply = {status, std::move(body), std::move(headers)};
  return *this;
}

TExpectation& TExpectation::End(TReply::TEnd end) {
  FReply.End = end;
  return *this;
}

}  // namespace kalvern::test
