#pragma once

#include <cstddef>
#include <string>

#include "kalvern/platform/formats/Json.h"

namespace kalvern {

/// What a service answered. An upload that failed or was never sent has status 0.
struct TAnswer {
  int Status = 0;
  std::string Body;
  /// The status line and the header lines.
  std::string Headers;
  /// The head of the body where the request gives none for this status (Body is empty then): only for what the
  /// service says in it (TVOVizodBase::WordsOf).
  std::string Unread;

  /// How much of such a body is kept.
  static constexpr std::size_t UnreadLimit = std::size_t{16} * 1024;

  /// The status is 2xx.
  bool Ok() const { return Status >= 200 && Status < 300; }
  /// What a deletion aimed at is not there any more: the status is 2xx, 404 or 410.
  bool Deleted() const { return Ok() || Status == 404 || Status == 410; }
  /// For a write whose success needs no body: the status is 2xx, and the body no error object.
  bool Accepted() const { return Ok() && !Json()["error"]; }
  /// The body's JSON value, whatever the status; absent when it is not JSON.
  TJSONValue Json() const;
  /// The object of a successful answer. Absent for an error status, for an object with an "error" member and for a
  /// body that is no JSON object: an error answer is not a result.
  TJSONValue Result() const;
  /// The same, but a successful answer that is JSON of another kind throws EInvalidCast.
  TJSONValue StrictResult() const;
  /// The answer without what stands before its body's first "{" and behind the last "}".
  TAnswer CleanedUp() const;
};

}  // namespace kalvern
