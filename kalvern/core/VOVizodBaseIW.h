#pragma once

#include "kalvern/core/auth/Relay.h"
#include "kalvern/core/auth/ServerController.h"
#include "kalvern/core/drive/VOVizodStorage.h"

// The binding of components to a web application.
namespace kalvern {

/// A fresh routing key: a random GUID of 36 characters. Empty when the system has no random source.
std::string IWCreateGuid();

/// A component that a server controller routes callbacks to.
template <class TBase>
class TRouted : public TBase {
 public:
  using TBase::TBase;
  /// Leaves the controller. The derived parts are gone by then: where callbacks run on other threads, the application
  /// sets ServerController to nullptr before it destroys the component.
  ~TRouted() override { SetServerController(nullptr); }

  /// Borrowed; becomes nullptr when the controller is destroyed.
  TKoxCloudServerController* ServerController() const {
    return static_cast<TKoxCloudServerController*>(FServerController);
  }
  /// Moves the component's entry from the controller it had to `Value`, which may be nullptr. Waits for a callback
  /// that runs on it on another thread, unless it is called inside a callback (RemoveClient).
  void SetServerController(TKoxCloudServerController* Value);

 protected:
  /// The routing key of the latest login.
  std::string FGUID;

  /// Makes a fresh routing key and writes it into the component's entries, so that no earlier login can be answered.
  void RegisterForServerController();
  void Notification(TComponent* AComponent, TNotification Operation) override;

 private:
  TComponent* FServerController = nullptr;
};

/// A component that signs in by sending its user's browser to the service.
template <class TBase>
class TWebBound : public TRouted<TBase> {
 public:
  using TRouted<TBase>::TRouted;

  /// Borrowed: the web application of the component's user.
  TIWApplication* WebApplication = nullptr;

  /// Also throws "WebApplication not assigned" and "ServerController not assigned".
  void DoAuth() override;

 protected:
  /// The part of DoAuth that checks the binding and makes the routing key.
  void BindLogin();
  /// Sends the browser to `Address` by way of the relay page.
  void GoToRelayed(const TAddress& Address);
  /// Sets the callback address and sends the browser to the flow's consent page. `LocaleParam` is its {locale}, and
  /// `CallbackBase` stands in for the application's address.
  void Authorize(const TOAuth2Flow& Flow, std::string_view LocaleParam = {}, std::string_view CallbackBase = {});
};

extern template class TRouted<TVOVizodBase>;
extern template class TRouted<TVOVizodStorage>;
extern template class TWebBound<TVOVizodBase>;
extern template class TWebBound<TVOVizodStorage>;

class TCloudBaseIW : public TWebBound<TVOVizodBase> {
 public:
  using TWebBound::TWebBound;
};

class TCloudStorageIW : public TWebBound<TVOVizodStorage> {
 public:
  using TWebBound::TWebBound;
};

/// For a component that reads who has signed in. Its events follow OnConnected.
class TLoginEvents {
 public:
  TNotifyEvent OnLoginOK;
  /// The tokens arrived and are stored, but the user's profile could not be read.
  TNotifyEvent OnLoginFailed;
  /// Of the latest login that brought tokens; empty after OnLoginFailed.
  std::string LoginID, LoginUsername;

 protected:
  void ReportLogin(TObject* Sender, bool Known, const std::string& ID, const std::string& Username);
};

struct TIWApp {
  std::string ID, Secret;
};

enum class TIWResult { resNone, resOK, resFailed };
using enum TIWResult;

/// The base of a web-bound client that does without OAuth.
class TKoxCustomCloudClient : public TRouted<TVOVizodBase> {
 public:
  using TRouted::TRouted;

  /// The outcome of the latest login, which a descendant records.
  TIWResult LoginResult = resNone;
  std::string LoginError;

  /// Raises the event for LoginResult.
  void LoginResponse(const TStrings& QueryFields) override;
  virtual void Login(TIWApplication* /*Application*/) {}

 protected:
  TNotifyEvent FOnLoginOK, FOnLoginFailed;
  std::string FLoginUsername, FLoginID;
};

}  // namespace kalvern
