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
  }

  bool TestTokens() override { return !this->FToken_Access.empty() && !Account().Result()["uid"].Text().empty(); }

 protected:
  /// Dropbox's answer on its user.
  TAnswer Account() { return this->SendGet(DropboxAPI("account/info"), {this->Bearer()}); }
};

}  // namespace kalvern
