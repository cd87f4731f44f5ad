#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kalvern {

/// One header of a request.
struct TCoreCloudHeader {
  std::string header;
  std::string value;

  bool operator==(const TCoreCloudHeader&) const = default;
};
using TCoreCloudHeaders = std::vector<TCoreCloudHeader>;

/// The numbers by which a failed transfer is reported.
enum THttpError : int {
  heNone = 0,
  /// The answer is larger than HttpAnswerLimit allows.
  heAnswerTooLarge = 8,
  heTimeout = 12002,
  heInternal = 12004,
  heInvalidURL = 12005,
  heUnrecognizedScheme = 12006,
  heNameNotResolved = 12007,
  heCancelled = 12017,
  heCannotConnect = 12029,
  heConnectionAborted = 12030,
  heConnectionReset = 12031,
  heInsecureRedirect = 12040,
  heClientCertificateNeeded = 12044,
  heInvalidCertificate = 12045,
  heInvalidAnswer = 12152,
  heInvalidHeader = 12153,
  heRedirectFailed = 12156,
  heSecureChannel = 12157,
};

/// What the number means; empty for a number that is not one of the above.
std::string HttpErrorText(int error);

/// The parts of an address, as they stand in it.
struct TURLParts {
  explicit TURLParts(std::string_view url);

  std::string_view Scheme;
  /// With the user information and the port, where the address has them.
  std::string_view Authority;
  /// Path, query and fragment.
  std::string_view Resource;

  /// Scheme and authority in lower case and without a default port: equal for addresses on the same host.
  std::string Origin() const;
};

/// Process-wide; set before the first request. In seconds.
struct THttpTimeouts {
  int Connect = 30;
  /// How long a transfer may move no byte either way once its connection is there, the bytes of the head and of
  /// interim answers counted, and the bytes that the host acknowledges; it ends within a second after. 0 sets no
  /// bound.
  int Stall = 60;
};
extern THttpTimeouts HttpTimeouts;

/// Process-wide: the most bytes that the body of an answer held in memory may have (64 MiB by default), so that an
/// endless or oversized answer fails its request instead of taking the process's memory. Answers that go to a file or
/// a stream have no bound. The header lines of all the answers to one request, interim answers and the trailers
/// behind a chunked body included, have the same bound.
extern std::int64_t HttpAnswerLimit;

}  // namespace kalvern
