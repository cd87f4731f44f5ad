#pragma once

#include "kalvern/core/google/GoogleAccount.h"

namespace kalvern {

/// The base of the Google services: the profile, the default scopes and the token test.
class TVOVizodCustomGoogle : public TGoogleAccount<TCloudBaseIW> {
 public:
  explicit TVOVizodCustomGoogle(TComponent* AOwner = nullptr);

  TGoogleProfile Profile;

  /// Reads Profile, which stays as it is when Google refuses.
  void GetUserInfo() { ReadUserInfo(Profile); }
  bool TestTokens() override;

 protected:
  int GetVersionNr() const override { return MakeVersion(1, 0, 2, 0); }
  /// The headers of a JSON request on the user's behalf.
  TCoreCloudHeaders JSONHeaders() const { return {Bearer(), JSONContent()}; }
};

}  // namespace kalvern
