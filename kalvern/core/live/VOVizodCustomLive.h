#pragma once

#include "kalvern/core/live/LiveAccount.h"

namespace kalvern {

enum class TGender { geNotSpecified, geFemale, geMale };
using enum TGender;

inline constexpr TEndpoint LiveAPI{Hosts.Live.Api, "/v5.0/"};

struct TLiveProfile {
  std::string ID, FullName, FirstName, LastName, Email, Link, Locale;
  TGender Gender = geNotSpecified;
  /// 0 when the user does not tell.
  int BirthDay = 0, BirthMonth = 0, BirthYear = 0;
  TDateTime Updated;

  void FromJSON(const TJSONObject& jo);
};

/// The base of the Windows Live services: the profile and the token test.
class TVOVizodCustomLive : public TLiveAccount<TCloudBaseIW> {
 public:
  using TLiveAccount::TLiveAccount;

  TLiveProfile Profile;

  /// Reads Profile, which stays as it is when the service refuses; sets LastError as the Live services' calls do.
  void GetUserInfo();
  bool TestTokens() override { return IsNamedObject(LiveAPI("me?")); }

 protected:
  /// The consent page for a program that has no web application to return to.
  virtual std::string GetAuthURL() const;
};

}  // namespace kalvern
