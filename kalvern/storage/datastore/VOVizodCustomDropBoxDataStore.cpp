#include "kalvern/storage/datastore/VOVizodCustomDropBoxDataStore.h"

#include "kalvern/core/wire/MemberReader.h"
#include "kalvern/storage/datastore/ChangeLists.h"

namespace kalvern::datastore {
namespace {

using TOwner = TIWQelCustomDropBoxDataStore;

constexpr TEndpoint APIBase{Hosts.Dropbox.Api, "/1/datastores/"};
/// The table that holds a datastore's title and time.
constexpr const char* InfoTable = ":info";

/// Ends where the change list begins.
TAddress DeltaAddress(const TDataStore& store) {
  return APIBase("put_delta?handle={}&rev={}&changes=", store.ID, store.Revision);
}

/// The member that says why a change was refused, or an absent value. A stale revision or handle has status 200.
const TJSONValue& RefusalOf(const TJSONObject& answer) {
  return answer[answer["conflict"] ? "conflict" : answer["notfound"] ? "notfound" : "error"];
}

}  // namespace

void TIWQelCustomDropBoxDataStore::GetDataStores() {
  const auto answer = SendGet(APIBase("list_datastores"), {Bearer()});
  Reported(answer, ReadList(DataStoreList, answer.Result()["datastores"]));
}

TDataStore* TIWQelCustomDropBoxDataStore::CreateDataStore(const std::string& DataStoreName) {
  const auto name = FixString(DataStoreName, stDataStoreName);
  return Keep(SendPost(APIBase("get_or_create_datastore?dsid={}", Encoded(name)), {Bearer()}).Result(), name);
}

TDataStore* TIWQelCustomDropBoxDataStore::GetDataStoreByName(const std::string& DataStoreName) {
  const auto answer = SendGet(APIBase("get_datastore?dsid={}", Encoded(DataStoreName)), {Bearer()});
  if (answer.Json()["notfound"].Text().empty()) return Keep(answer.Result(), DataStoreName);
  FLastError = "Datastore not found";
  return nullptr;
}

TDataStore* TIWQelCustomDropBoxDataStore::Keep(const TJSONObject& Object, const std::string& DataStoreName) {
  if (Object["handle"].Text().empty()) return nullptr;
  auto& store = FDataStores.Add();
  store.FromJSON(Object);
  store.DataStoreName = DataStoreName;
  return &store;
}

bool TIWQelCustomDropBoxDataStore::DeleteDataStore(const TDataStore* DataStore) {
  if (!DataStore) return false;
  const auto answer = SendPost(APIBase("delete_datastore?handle={}", Encoded(DataStore->ID)), {Bearer()});
  return !answer.Result()["ok"].Text().empty();
}

bool TIWQelCustomDropBoxDataStore::RecordOp(TDataStore& DataStore, const TDataStoreRow& Row, TOperation Operation) {
  auto address = DeltaAddress(DataStore);
  AddRowChange(address, Row, Operation);
  return PutDelta(DataStore, address);
}

bool TIWQelCustomDropBoxDataStore::PutDelta(TDataStore& DataStore, const TAddress& Address) {
  auto* owner = DataStore.FindOwner<TOwner>();
  if (!owner) return false;
  const auto answer = owner->SendPost(Address, {owner->Bearer()});
  const auto object = answer.Json();
  // Dropbox confirms a change by the revision that it made; without it the next change would be sent as stale.
  if (answer.Status == 200 && object.IsObject() && !RefusalOf(object) && !object["rev"].Text().empty()) {
    DataStore.ReadRevision(object);
    owner->FLastError.clear();
    return true;
  }
  const auto refusal = object.IsObject() ? RefusalOf(object).Text() : "";
  owner->FLastError = refusal.empty() ? "Dropbox did not confirm the change: HTTP " + std::to_string(answer.Status)
                                      : owner->Masked(refusal);
  return false;
}

int TDataStore::GetRecords() {
  auto* owner = FindOwner<TOwner>();
  if (!owner) return 0;
  const auto answer = owner->SendGet(APIBase("get_snapshot?handle={}", ID), {owner->Bearer()});
  const auto snapshot = answer.Result();
  if (!owner->Reported(answer, snapshot["rows"].IsArray())) return 0;
  TDataStoreRows rows;
  for (const auto& row : snapshot["rows"].Elements()) {
    if (row.IsObject() && row["tid"].Text() != InfoTable) rows.Add().FromJSON(row);
  }
  Rows = std::move(rows);
  return Rows.Count();
}

bool TDataStore::InsertRecord(const TDataStoreRow& Row) { return TOwner::RecordOp(*this, Row, opInsert); }

bool TDataStore::UpdateRecord(const TDataStoreRow& Row) { return TOwner::RecordOp(*this, Row, opUpdate); }

bool TDataStore::DeleteRecord(const TDataStoreRow& Row) { return TOwner::RecordOp(*this, Row, opDelete); }

bool TDataStore::DeleteFields(const TDataStoreRow& Row, const TStrings& FieldNames) {
  if (FieldNames.Count() == 0) return false;
  auto address = DeltaAddress(*this);
  AddFieldDeletion(address, Row, FieldNames);
  return TOwner::PutDelta(*this, address);
}

void TDataStore::SetMetaData(const std::string& ATitle, TDateTime ADateTime) {
  TDataStoreRow info;
  info.TableName = InfoTable;
  info.ID = "info";
  info.AddData("title", ATitle);
  info.AddData("mtime", std::to_string(ADateTime.Unix()));
  InsertRecord(info);
}

}  // namespace kalvern::datastore
