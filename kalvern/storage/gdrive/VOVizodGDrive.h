#pragma once

#include "kalvern/storage/gdrive/VOVizodCustomGDrive.h"

namespace kalvern::gdrive {

/// The Google Drive with its login, which does not read Profile. A refusal raises no event.
class TKoxQelGDrive : public TIWQelCustomGDrive {
 public:
  using TIWQelCustomGDrive::TIWQelCustomGDrive;

  void DoAuth() override { BeginLogin(); }
  void LoginResponse(const TStrings& QueryFields) override { FinishLogin(QueryFields); }
};

}  // namespace kalvern::gdrive
