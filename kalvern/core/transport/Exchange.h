#pragma once

#include <functional>
#include <span>

#include "kalvern/platform/system/HttpClient.h"

namespace kalvern {

/// The description of one request form. TVOVizodBase::Exchange performs them all.
struct TExchange {
  enum class TFailure {
    /// Throws "Cannot open URL".
    OpenURL,
    /// Throws a message that names the step.
    Step,
    /// Throws a message that names the step, the send step as "HttpQueryInfo"; a failed send also sets LastError.
    StreamedStep,
    /// Only sets LastError.
    LastError,
  };

  /// Progress events are cut out of the client's large buffers, one for each block.
  struct TProgress {
    std::string Name;
    /// 0 for no events.
    int Block = 0;
    /// For a download, 0 stands for the size that the answer announces.
    std::int64_t Total = 0;
    /// The position that the first counted byte has.
    std::int64_t Start = 0;
    /// How many bytes at the head of the body do not count.
    std::int64_t Framing = 0;
    /// One more event, with the final position, marks the end.
    bool MarksEnd = false;
  };

  THttpRequest Request;
  TFailure Failure = TFailure::Step;
  /// The log's first line is this tag and the address, or only its host and resource when `StartNamesHost`; it is
  /// written, and made, only while the component logs. An empty tag writes none. The answer is logged at llDetail only.
  std::string_view StartTag;
  bool StartNamesHost = false;
  std::string_view StatusTag, AnswerTag;
  /// The statuses whose answer is read; all when empty.
  std::span<const int> ReadStatuses;
  /// Takes the answer's body in place of TAnswer::Body.
  std::function<void(std::string_view)> Sink;
  TProgress Upload, Download;
  /// Tries once more when the host asked for a client certificate before any byte of the request was sent.
  bool RetriesForCertificate = false;
};

}  // namespace kalvern
