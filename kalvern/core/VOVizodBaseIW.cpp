#include "kalvern/core/VOVizodBaseIW.h"

#include "kalvern/platform/system/Crypto.h"

namespace kalvern {

std::string IWCreateGuid() {
  try {
    return NewGuid();
  } catch (const Exception&) {
    return {};
  }
}

template <class TBase>
void TRouted<TBase>::SetServerController(TKoxCloudServerController* Value) {
  if (Value == ServerController()) return;
  if (ServerController()) ServerController()->RemoveClient(this);
  FServerController = Value;
  if (Value) Value->AddClient(*this);
}

template <class TBase>
void TRouted<TBase>::RegisterForServerController() {
  FGUID = IWCreateGuid();
  if (ServerController()) ServerController()->SetKey(*this, FGUID);
}

template <class TBase>
void TRouted<TBase>::Notification(TComponent* AComponent, TNotification Operation) {
  if (Operation == TNotification::Removed && AComponent == FServerController) FServerController = nullptr;
  TBase::Notification(AComponent, Operation);
}

template <class TBase>
void TWebBound<TBase>::DoAuth() {
  TBase::DoAuth();
  BindLogin();
}

template <class TBase>
void TWebBound<TBase>::BindLogin() {
  if (!WebApplication) throw Exception("WebApplication not assigned");
  if (!this->ServerController()) throw Exception("ServerController not assigned");
  this->RegisterForServerController();
}

template <class TBase>
void TWebBound<TBase>::GoToRelayed(const TAddress& Address) {
  WebApplication->GoToURL(CheckURL(Address.Text()), true, true);
}

template <class TBase>
void TWebBound<TBase>::Authorize(const TOAuth2Flow& Flow, std::string_view LocaleParam, std::string_view CallbackBase) {
  if (!Flow.Callback.empty()) {
    const auto base = CallbackBase.empty() ? WebApplication->GetApplicationURL() : std::string(CallbackBase);
    this->App.CallBackURL = ReplaceAll(ReplaceAll(Flow.Callback, "{state}", this->FGUID), "{app}", base);
  }
  const auto address =
      this->StepAddress(Flow.Consent, {"state=" + this->FGUID, std::string("locale=").append(LocaleParam),
                                       "scope=" + this->ScopeParamText(Flow.ScopeDelimiter, true)});
  Flow.Relayed ? GoToRelayed(address) : WebApplication->GoToURL(address.Text(), true, true);
}

template class TRouted<TVOVizodBase>;
template class TRouted<TVOVizodStorage>;
template class TWebBound<TVOVizodBase>;
template class TWebBound<TVOVizodStorage>;

void TLoginEvents::ReportLogin(TObject* Sender, bool Known, const std::string& ID, const std::string& Username) {
  LoginID = Known ? ID : "";
  LoginUsername = Known ? Username : "";
  if (const auto handler = Known ? OnLoginOK : OnLoginFailed) handler(Sender);
}

void TKoxCustomCloudClient::LoginResponse(const TStrings& /*QueryFields*/) {
  if (LoginResult != resNone) Raise(LoginResult == resOK ? FOnLoginOK : FOnLoginFailed);
}

}  // namespace kalvern
