#include "kalvern/storage/datastore/Model.h"

#include <algorithm>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::datastore {
namespace {

[[noreturn]] void RefuseAssign(const std::string& name) {
  throw Exception("Cannot assign a " + name + " to a " + name);
}

std::string ShortDateTime(TDateTime moment) {
  const std::time_t seconds = moment.Unix();
  std::tm fields{};
  std::ostringstream text;
  text << std::put_time(gmtime_r(&seconds, &fields), "%x %X");
  return text.str();
}

TValue ReadValue(const TJSONValue& value) {
  using enum TJSONValue::TKind;
  switch (value.Kind()) {
    case Array: {
      TStringList texts;
      for (const auto& element : value.Elements()) texts.Add(element.Text());
      return Join(texts, "#");
    }
    case Object:
      return value["T"].Text().empty() ? "" : ShortDateTime(TDateHelpers::EpochToTime(value["T"].Text()));
    case Number:
      if (const auto whole = TryStrTo<std::int64_t>(value.Text())) return *whole;
      return StrTo<double>(value.Text());
    case Boolean:
      return value.IsTrue();
    default:
      return value.Text();
  }
}

}  // namespace

void TDataStoreField::Assign(const TDataStoreField& /*Source*/) { RefuseAssign("TDataStoreField"); }

TDataStoreField& TDataStoreFields::AddPair(std::string AFieldName, TValue AValue) {
  return Add() = {std::move(AValue), std::move(AFieldName)};
}

TValue TDataStoreFields::FieldByName(std::string_view AFieldName) const {
  const auto field = std::ranges::find(*this, AFieldName, &TDataStoreField::FieldName);
  return field == end() ? TValue() : field->Value;
}

void TDataStoreRow::FromJSON(const TJSONObject& jo) {
  MemberReader(jo).Read("rowid", ID).Read("tid", TableName);
  for (const auto& [name, value] : jo["data"].Members()) Fields.AddPair(name, ReadValue(value));
}

void TDataStoreRow::Assign(const TDataStoreRow& /*Source*/) { RefuseAssign("TDataStoreRow"); }

void TDataStore::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("handle", ID)
      .Read("dsid", DataStoreName)
      .Read({"info", "title"}, Title)
      .Read({"info", "mtime", "T"}, DateTime, TDateHelpers::EpochToTime);
  ReadRevision(jo);
}

void TDataStore::ReadRevision(const TJSONObject& jo) {
  if (!jo["rev"].Text().empty()) Revision = StrTo<std::int64_t>(jo["rev"].Text());
}

std::string TDataStore::GetNewID() const {
  std::uint64_t highest = 0;
  for (const auto& row : Rows) {
    const auto digits = row.ID.substr(0, row.ID.find_first_not_of("0123456789"));
    highest = std::max<std::uint64_t>(highest, TryStrTo<std::int64_t>(digits).value_or(0));
  }
  return std::to_string(highest + 1);
}

void TDataStore::Assign(const TDataStore& /*Source*/) { RefuseAssign("TDataStore"); }

}  // namespace kalvern::datastore
