#pragma once

#include "kalvern/storage/bitcasa/VOVizodCustomBitCasa.h"

namespace kalvern::bitcasa {

/// The Bitcasa drive with its login.
class TKoxQelBitCasa : public TIWQelCustomBitCasa {
 public:
  using TIWQelCustomBitCasa::TIWQelCustomBitCasa;

  /// The browser comes back to the configured App.CallBackURL.
  void DoAuth() override;
  /// A login that fails raises no event.
  void LoginResponse(const TStrings& QueryFields) override;
};

}  // namespace kalvern::bitcasa
