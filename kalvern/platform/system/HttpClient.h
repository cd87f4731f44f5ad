#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kalvern/platform/classes/Streams.h"
#include "kalvern/platform/system/Http.h"

// The library's requests reach the network through this alone, and only its sources include it. Http.cpp implements it
// over libcurl.
namespace kalvern {

/// An HTTP/1.1 request. Host, User-Agent and Content-Length are the only headers that are added, and Authorization for
/// Basic authentication.
struct THttpRequest {
  std::string Verb = "GET";
  std::string URL;
  TCoreCloudHeaders Headers;
  /// The body: these bytes, or what `BodyStream` holds from its position on. A stream that ends early cancels.
  std::string_view Body;
  TStream* BodyStream = nullptr;
  /// Owned, since the client takes it as a C string.
  std::string Agent;
  /// For Basic authentication, when a name is given.
  std::string_view UserName, Password;
  /// The caller holds the answer's body in memory, so HttpAnswerLimit bounds it.
  bool HoldsAnswer = false;
};

/// Hears of a transfer while it runs. It may start other requests; what it throws ends the transfer and reaches the
/// caller of HttpPerform.
class THttpListener {
 public:
  /// The first `count` bytes of the body stream are on their way.
  virtual void Sent(std::int64_t count) = 0;
  /// The next bytes of the answer's body; `length` is the announced size of all of it, or 0.
  virtual void Received(int status, std::int64_t length, std::string_view bytes) = 0;

 protected:
  ~THttpListener() = default;
};

struct THttpResult {
  /// How far a failed request came.
  enum class TStep { Open, Connect, Request, Send };

  /// heNone when an answer arrived whole, whatever its status.
  THttpError Error = heNone;
  TStep Step = TStep::Send;
  int Status = 0;
  /// The status line and the header lines, each ended by CR LF, and the empty line.
  std::string RawHeaders;
  /// False only when no byte of the request can have reached a connection: then sending it again repeats nothing.
  bool Sent = false;
  /// For a failure, the HTTP client's own words, unmasked: they may quote the address.
  std::string Detail;
};

/// Performs the request on the calling thread, over a connection that the thread kept when it has one.
///
/// Only http and https addresses are opened, and certificates are always checked. Only GET and HEAD are sent again
/// when a kept connection dies: any other request reaches the host at most once. GET follows up to 10 redirects, never
/// from HTTPS to HTTP, and takes no credentials to another host. An answer over HTTPS that has neither a length nor
/// chunks is whole only when the host ended the connection with TLS's close_notify; otherwise it was cut and the
/// request fails with heConnectionAborted.
THttpResult HttpPerform(const THttpRequest& request, THttpListener& listener);

}  // namespace kalvern
