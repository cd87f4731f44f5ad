#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kalvern::test {

using TLines = std::vector<std::string>;

/// A request, byte for byte as it arrived.
struct TRequest {
  std::string Verb;
  /// With the host that was meant: "https://api.box.com/2.0/users/me".
  std::string URL;
  /// With the loopback host and its port, as a signature covers it.
  std::string ActualURL;
  /// Every "Name: value" line, in order.
  TLines Headers;
  std::string Body;

  /// The value of the first header of that name, or the empty text.
  std::string Header(std::string_view name) const;
  /// All but Host, User-Agent and Content-Length.
  TLines OwnHeaders() const;
};

struct TReply {
  enum class TEnd {
    Whole,
    CutBeforeAnswer,
    CutInBody,
    /// Reads the request whole, then sends nothing until the client gives up.
    Stall,
    /// The head at once, then the body a byte at a time, 1.5 s apart: slower than a byte a second, and yet never
    /// still for 2 s.
    Trickle,
    /// The status line, then a header line "X-Wait: <n>" each second for 8 s, then the rest: no byte of the body for
    /// 8 s, and yet never still for more than a second.
    HeaderEachSecond,
    /// The interim answer "102 Processing" each second, six times, then the answer.
    Processing,
    /// The interim answer "102 Processing" every 50 ms until the client gives up: each is movement, and no final
    /// answer ever comes.
    EndlessProcessing,
    /// No length, and after the given body, which ends a chunked one, a trailer line every 50 ms until the client gives
    /// up.
    EndlessTrailers,
    /// Takes the request's body through a small receive buffer at about 40 KB/s, as a slow uplink does, then answers
    /// whole: the client's kernel holds what the client wrote for many seconds, while the host acknowledges bytes all
    /// the time. Only for a request that the script expects, whose answer is known before its body comes.
    DrainSlowly,
    /// No length: the answer ends where the connection does, after TLS's close_notify.
    ClosedWithoutLength,
    /// No length, and the socket is closed under the TLS layer without close_notify, as when a connection is cut.
    CutWithoutLength,
    /// Reads the request whole, then asks for a client certificate; the client's empty answer ends in the alert
    /// "certificate required".
    CertificateRequired,
    /// No length, and the body goes on after the given one until the client gives up, or for eight times the bound of
    /// answers held in memory, after which the connection is cut.
    Endless,
  };

  int Status = 200;
  std::string Body = {};
  TLines Headers = {};
  TEnd End = TEnd::Whole;
};

/// Whether `text` equals `pattern`, in which "<*>" stands for any run of characters.
bool Matches(std::string_view text, std::string_view pattern);

/// A request that must arrive, and its answer. Headers and body are only compared when they are given. All three are
/// patterns for Matches.
class TExpectation {
 public:
  /// Exactly these, in this order, beside Host, User-Agent and Content-Length.
  TExpectation& Headers(TLines lines);
  TExpectation& Body(std::string body);

  TExpectation& Reply(std::string body) { return Reply(200, std::move(body)); }
  TExpectation& Reply(int status, std::string body = {}, TLines headers = {});
  TExpectation& Redirect(const std::string& location) { return Reply(302, "moved", {"Location: " + location}); }
  TExpectation& End(TReply::TEnd end);

 private:
  friend class TLoopbackService;

  std::string FLine;
  std::optional<TLines> FHeaders;
  std::optional<std::string> FBody;
  TReply FReply;
};

/// A real HTTPS service on loopback that stands in for every host of the library and answers from a script. It also
/// speaks plain HTTP on the same port.
class TLoopbackService {
 public:
  /// The first call starts the service, makes the library trust it and points all host settings at it.
  static TLoopbackService& Instance();
  ~TLoopbackService();

  /// Appends to the script: Expect("GET https://api.box.com/2.0/users/me").Reply("{}"). Requests must come in order.
  TExpectation& Expect(std::string line);
  /// Answers whatever comes when the script is used up; without it such a request fails the test.
  void Otherwise(std::function<TReply(const TRequest&)> answer);
  void Otherwise(const TReply& reply);
  /// The request at `index` of what the script still holds gets `reply` in place of its own answer, and the script
  /// ends there: a client that is told of a failure asks nothing more. False when the script is shorter.
  bool BreakAt(std::size_t index, const TReply& reply);
  /// Fails the test unless the script is used up.
  void Verify();
  /// Forgets the script and the requests.
  void Reset();

  std::vector<TRequest> Requests() const;
  /// How many connections were accepted so far.
  int Connections() const;
  /// Makes new connections demand a client certificate: the handshake ends in the alert "certificate required"
  /// before any byte of a request can come.
  void DemandClientCertificate(bool demand);
  /// Makes new connections present a certificate that a private authority signed, which the library does not trust.
  void PresentUntrustedCertificate(bool present);
  /// The file with that authority's certificate.
  std::string UntrustedAuthorityFile() const;

  /// The address on loopback that stands for `url`, whose host is one of the library's or lies below ".example".
  std::string Local(std::string_view url) const;
  /// `text` with every such address turned back.
  std::string Public(std::string_view text) const;

 private:
  class TServer;

  TLoopbackService();
  TReply Answer(const TRequest& request);
  /// How the script's answer to the next request will end, before its body is read.
  TReply::TEnd NextEnd() const;
  /// The client's bound for answers, read under the lock that a test passes through when it changes the script.
  std::int64_t AnswerLimit() const;

  struct TState;
  std::unique_ptr<TState> FState;
  std::unique_ptr<TServer> FServer;
};

}  // namespace kalvern::test
