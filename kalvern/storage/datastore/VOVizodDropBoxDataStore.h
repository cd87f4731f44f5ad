#pragma once

#include "kalvern/storage/datastore/VOVizodCustomDropBoxDataStore.h"

namespace kalvern::datastore {

/// The Dropbox Datastore with its login.
class TKoxQelDropBoxDataStore : public TIWQelCustomDropBoxDataStore {
 public:
  using TIWQelCustomDropBoxDataStore::TIWQelCustomDropBoxDataStore;

  void DoAuth() override;
  /// A JSON answer without an access token raises OnAccessDenied; a callback without a code raises nothing.
  void LoginResponse(const TStrings& QueryFields) override;
};

}  // namespace kalvern::datastore
