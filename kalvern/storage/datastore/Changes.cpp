#include "kalvern/storage/datastore/Changes.h"

#include <cmath>

#include "kalvern/core/wire/EnumTable.h"
#include "kalvern/storage/datastore/ChangeLists.h"

namespace kalvern::datastore {
namespace {

constexpr int MostNameCharacters = 32;
constexpr TEnumText<TOperation> Operations[] = {{opInsert, "I"}, {opUpdate, "U"}, {opDelete, "D"}};

bool StartsCharacter(char byte) { return (byte & 0xC0) != 0x80; }

TWireValue Quoted(std::string_view text) { return Encoded(TJSONText(R"("{}")", text).Text()); }

/// What JSON cannot spell is null.
std::string TextForm(const TValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
  if (const auto* number = std::get_if<double>(&value); number && std::isfinite(*number)) return FloatToStr(*number);
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
  return "null";
}

void AddField(TAddress& address, const TDataStoreField& field, TOperation operation) {
  const auto name = FixString(field.FieldName, stTableName);
  const auto text = TextForm(field.Value);
  const auto value = std::holds_alternative<std::string>(field.Value) ? Quoted(text) : Encoded(text);
  address.Add("{}%3A", Quoted(name));
  if (name == "mtime") {
    address.Add("%7B%22T%22%3A{}%7D", Quoted(text));
  } else if (operation == opUpdate) {
    address.Add("[%22P%22,{}]", value);
  } else {
    address.Add("{}", value);
  }
}

/// `add(address, field)` writes each of `fields`.
void AddChange(TAddress& address, const TDataStoreRow& row, TOperation operation, const auto& fields, const auto& add) {
  address.Add("[[{},{},{}", Quoted(TextOf(Operations, operation)), Quoted(FixString(row.TableName, stTableName)),
              Quoted(FixString(row.ID, stTableName)));
  if (operation != opDelete) address.Add(",%7B").AddEach(fields, ",", add).Add("%7D");
  address.Add("]]");
}

}  // namespace

std::string FixString(std::string_view Text, TStringType Kind) {
  std::string name;
  int characters = 0;
  for (const char byte : ReplaceAll(Text, " ", "")) {
    if (StartsCharacter(byte) && ++characters > MostNameCharacters) break;
    name += byte;
  }
  return Kind == stDataStoreName ? LowerCase(name) : name;
}

void AddRowChange(TAddress& Address, const TDataStoreRow& Row, TOperation Operation) {
  AddChange(Address, Row, Operation, Row.Fields,
            [&](TAddress& address, const TDataStoreField& field) { AddField(address, field, Operation); });
}

void AddFieldDeletion(TAddress& Address, const TDataStoreRow& Row, const TStrings& FieldNames) {
  AddChange(Address, Row, opUpdate, FieldNames, [](TAddress& address, const std::string& name) {
    address.Add("%22{}%22%3A[%22D%22]", EscapeJSONString(name));
  });
}

}  // namespace kalvern::datastore
