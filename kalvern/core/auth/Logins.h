#pragma once

#include "kalvern/core/VOVizodBaseIW.h"

// The logins that a service declares with data: the core runs them.
namespace kalvern {

/// A login that is the OAuth 2.0 flow `Flow` and nothing more: DoAuth checks the binding and sends the browser to the
/// consent page, and the callback's code is redeemed. A failure raises only what `Flow` says (ReportsRefusal).
template <class TBase, const TOAuth2Flow& Flow>
class TOAuth2Login : public TBase {
 public:
  using TBase::TBase;

  void DoAuth() override {
    TBase::DoAuth();
    this->Authorize(Flow);
  }
  void LoginResponse(const TStrings& QueryFields) override { this->RedeemCode(Flow, QueryFields); }
};

/// The end of a web login that reads who signed in: after the code is redeemed, GetUserInfo fills Profile, and
/// OnLoginOK or OnLoginFailed follows OnConnected. A refused or missing code raises no event.
///
/// `TBase` is an account base (TGoogleAccount, TLiveAccount) that gives FinishLogin, with a Profile that has an ID and
/// a FullName and a GetUserInfo that reads it.
template <class TBase>
class TProfileLogin : public TBase, public TLoginEvents {
 public:
  using TBase::TBase;

  void LoginResponse(const TStrings& QueryFields) override {
    if (!this->FinishLogin(QueryFields)) return;
    this->GetUserInfo();
    const auto& profile = this->Profile;
    ReportLogin(this, !profile.ID.empty() && !profile.FullName.empty(), profile.ID, profile.FullName);
  }

 protected:
  /// First forgets the previous user's profile.
  void DoReceivedAccessToken() override {
    this->Profile = {};
    TBase::DoReceivedAccessToken();
  }
};

}  // namespace kalvern
