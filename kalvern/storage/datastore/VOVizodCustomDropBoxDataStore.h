#pragma once

#include "kalvern/core/dropbox/DropboxAccount.h"
#include "kalvern/storage/datastore/Changes.h"

namespace kalvern::datastore {

/// The datastores of a Dropbox account (Datastore API v1). It is no drive: the drive operations do nothing.
class TIWQelCustomDropBoxDataStore : public TDropboxAccount<TCloudStorageIW> {
 public:
  using TDropboxAccount::TDropboxAccount;

  TDataStoreList DataStoreList{this};

  /// Why the latest change was refused: Dropbox's reason, or "Dropbox did not confirm the change: HTTP " and the status
  /// when it gave none; empty after a change that Dropbox accepted. GetDataStoreByName sets "Datastore not found".
  /// The reads, GetDataStores and TDataStore::GetRecords, tell theirs through LastErrorDetail and the base's
  /// TVOVizodBase::LastError, which this text hides.
  const std::string& LastError() const { return FLastError; }

  /// Replaces DataStoreList, which stays as it is when Dropbox refuses.
  void GetDataStores();
  /// Each call gives a new object, which lives as long as the component; nullptr when Dropbox refuses or has none.
  /// CreateDataStore also opens one that exists, and takes the name as FixString makes it.
  TDataStore* CreateDataStore(const std::string& DataStoreName);
  TDataStore* GetDataStoreByName(const std::string& DataStoreName);
  /// Whether Dropbox deleted it. The object stays in its list.
  bool DeleteDataStore(const TDataStore* DataStore);

 protected:
  int GetVersionNr() const override { return MakeVersion(1, 0, 0, 5); }

 private:
  friend class TDataStore;

  TDataStore* Keep(const TJSONObject& Object, const std::string& DataStoreName);
  static bool RecordOp(TDataStore& DataStore, const TDataStoreRow& Row, TOperation Operation);
  static bool PutDelta(TDataStore& DataStore, const TAddress& Address);

  TDataStoreList FDataStores{this};
  std::string FLastError;
};

}  // namespace kalvern::datastore
