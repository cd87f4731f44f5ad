#pragma once

#include "kalvern/core/transport/Answer.h"

namespace kalvern {

/// How a service marks the error object that it may send in place of a result, with a 2xx status too. A service
/// declares its marker once and reads every object answer through it.
struct TErrorMarker {
  /// Whether an object that is there is the service's error object.
  bool (*Marks)(const TJSONObject& object);

  /// The object of a successful answer that is not marked. A successful answer that is JSON of another kind throws
  /// EInvalidCast, as TAnswer::StrictResult does.
  TJSONValue Result(const TAnswer& answer) const { return Unmarked(answer.StrictResult()); }
  /// The same, but JSON of another kind gives nothing, as TAnswer::Result does.
  TJSONValue LenientResult(const TAnswer& answer) const { return Unmarked(answer.Result()); }

 private:
  TJSONValue Unmarked(TJSONValue object) const { return object && Marks(object) ? TJSONValue() : std::move(object); }
};

}  // namespace kalvern
