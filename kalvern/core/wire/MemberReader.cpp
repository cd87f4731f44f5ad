#include "kalvern/core/wire/MemberReader.h"

namespace kalvern {
namespace {

const TJSONValue& OrAbsent(const TJSONValue* value) {
  static const TJSONValue absent;
  return value ? *value : absent;
}

}  // namespace

const TJSONValue* TMemberReader::Find(TMemberPath path) const {
  const TJSONValue* value = FObject;
  for (const auto name : path.Names) {
    if (name.empty()) break;
    if (!(FStrict ? value->AsObject() : *value).IsObject()) return nullptr;
    value = &(*value)[name];
  }
  return value;
}

const TJSONValue* TMemberReader::Scalar(TMemberPath path) const {
  const auto* value = Find(path);
  return value && (*value || !FKeeping) ? value : nullptr;
}

const TJSONValue* TMemberReader::Present(TMemberPath path) const {
  const auto* value = Find(path);
  return value && !(FKeeping && value->IsAbsent()) ? value : nullptr;
}

const TJSONValue& TMemberReader::Object(TMemberPath path) const {
  const auto& value = OrAbsent(Find(path));
  return FStrict ? value.AsObject() : value;
}

const TJSONValue& TMemberReader::Array(TMemberPath path) const {
  const auto& value = OrAbsent(Find(path));
  return FStrict ? value.AsArray() : value;
}

}  // namespace kalvern
