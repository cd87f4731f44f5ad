#pragma once

#include "kalvern/core/auth/Logins.h"
#include "kalvern/storage/bitcasa/VOVizodCustomBitCasa.h"

namespace kalvern::bitcasa {

/// The addresses and answers of the login below.
extern const TOAuth2Flow LoginFlow;

/// The Bitcasa drive with its login, which returns to the configured App.CallBackURL. A login that fails raises
/// no event.
class TKoxQelBitCasa : public TOAuth2Login<TIWQelCustomBitCasa, LoginFlow> {
 public:
  using TOAuth2Login::TOAuth2Login;
};

}  // namespace kalvern::bitcasa
