#pragma once

#include "kalvern/core/auth/Logins.h"
#include "kalvern/storage/datastore/VOVizodCustomDropBoxDataStore.h"

namespace kalvern::datastore {

/// The addresses and answers of the login below.
extern const TOAuth2Flow LoginFlow;

/// The Dropbox Datastore with its login. A JSON answer without an access token raises OnAccessDenied; a
/// callback without a code raises nothing.
class TKoxQelDropBoxDataStore : public TOAuth2Login<TIWQelCustomDropBoxDataStore, LoginFlow> {
 public:
  using TOAuth2Login::TOAuth2Login;
};

}  // namespace kalvern::datastore
