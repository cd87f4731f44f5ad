#include "kalvern/core/transport/Answer.h"

#include "kalvern/core/helpers/JsonHelpers.h"

namespace kalvern {
namespace {

TJSONValue ResultOf(const TAnswer& answer, bool strict) {
  auto value = answer.Ok() ? answer.Json() : TJSONValue();
  if (strict) value.AsObject();
  return value.IsObject() && !value["error"] ? std::move(value) : TJSONValue();
}

}  // namespace

TJSONValue TAnswer::Json() const {
  // Some services leave line breaks and tabs unescaped inside strings.
  auto value = TJSONValue::Parse(Body);
  return value.IsAbsent() ? TJSONValue::Parse(TJSONHelpers::FixupJSON(Body)) : std::move(value);
}

TJSONValue TAnswer::Result() const { return ResultOf(*this, false); }

TJSONValue TAnswer::StrictResult() const { return ResultOf(*this, true); }

TAnswer TAnswer::CleanedUp() const { return {Status, TJSONHelpers::CleanUpJSON(Body), Headers, Unread}; }

}  // namespace kalvern
