#pragma once

#include "kalvern/core/VOVizodBaseIW.h"

namespace kalvern {

inline constexpr TEndpoint DropboxAPI{Hosts.Dropbox.Api, "/1/"};

/// The Dropbox account of a component: its defaults and its token test.
template <class TBase>
class TDropboxAccount : public TBase {
 public:
  explicit TDropboxAccount(TComponent* AOwner = nullptr) : TBase(AOwner) {
    this->SetService("Dropbox", Hosts.Dropbox.DeveloperPage);
    this->SetLoopbackCallback(8888);
    // Dropbox's error codes: 401 is a bad or expired token, which a login replaces. Its 403 is a bad OAuth request,
    // of which the reference says that re-authenticating the user won't help; 429, 503 (with Retry-After a rate
    // limit) and 507 (over the storage quota) keep the tokens too.
    static constexpr int refusals[] = {401};
    this->TokenRefusals.Test = refusals;
  }

  bool TestTokens() override { return !this->FToken_Access.empty() && !Account().Result()["uid"].Text().empty(); }

 protected:
  /// Dropbox's answer on its user.
  TAnswer Account() { return this->SendGet(DropboxAPI("account/info"), {this->Bearer()}); }
};

}  // namespace kalvern
