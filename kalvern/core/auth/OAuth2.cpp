#include "kalvern/core/auth/OAuth2.h"

#include "kalvern/core/VOVizodBase.h"
#include "kalvern/core/auth/ServerController.h"

namespace kalvern {

/// The caller's values come first, so that they win over the component's own.
template <TSyntax Syntax>
TWireText<Syntax> TVOVizodBase::FillStep(std::string_view pattern, TStringList values) const {
  values.AddStrings(
      {"key=" + App.Key(), "secret=" + App.Secret(), "callback=" + App.CallBackURL, "refresh=" + FToken_Refresh});
  TWireText<Syntax> text;
  for (auto open = pattern.find('{'); open != std::string_view::npos; open = pattern.find('{')) {
    const auto close = pattern.find('}', open);
    auto name = pattern.substr(open + 1, close - open - 1);
    const bool encoded = name.starts_with('%');
    if (encoded) name.remove_prefix(1);
    const auto value = values.Value(name);
    text.Add("{}", Trusted(pattern.substr(0, open)));
    if (name == "scope" || name == "locale") {
      text.Add("{}", Trusted(value));  // the component made them for this place
    } else {
      text.Add("{}", encoded ? Encoded(value) : TWireValue(value));
    }
    pattern.remove_prefix(close + 1);
  }
  return text.Add("{}", Trusted(pattern));
}

TAddress TVOVizodBase::StepAddress(const TOAuth2Step& Step, const TStringList& Values) const {
  return WholeAddress(*Step.Host + FillStep<TSyntax::Address>(Step.Resource, Values).Text());
}

TAnswer TVOVizodBase::RequestTokens(const TOAuth2Step& Step, const TStringList& Values) {
  const auto address = StepAddress(Step, Values);
  if (Step.IsGet) return SendGet(address);
  if (Step.Form.empty()) return SendPost(address);
  return SendPost(address, {FormContent()}, FillStep<TSyntax::Form>(Step.Form, Values));
}

bool TVOVizodBase::RedeemCode(const TOAuth2Flow& Flow, const TStrings& QueryFields) {
  const auto code = QueryFields.Value("code");
  if (code.empty() || !SpendRoutingKey(*this)) return false;
  const auto answer = RequestTokens(Flow.Exchange, {"code=" + code});
  const auto tokens = Flow.Tokens(answer);
  if (tokens["access_token"].Text().empty()) {
    if (Flow.ReportsRefusal && answer.Json().IsObject()) DoAccessDenied();
    return false;
  }
  FToken_Access = tokens["access_token"].Text();
  // Also when the answer has none: the one that is here may lead back to the previous user's account.
  if (Flow.Refresh.Host) FToken_Refresh = tokens["refresh_token"].Text();
  if (Flow.KeepsCode) FToken_Auth = code;
  return Survives(&TVOVizodBase::DoReceivedAccessToken);
}

bool TVOVizodBase::RefreshTokens(const TOAuth2Flow& Flow, TStringList Values) {
  if (FToken_Refresh.empty()) return false;
  Values.SetValue("code", FToken_Auth);
  const auto answer = RequestTokens(Flow.Refresh, Values);
  const auto tokens = Flow.Tokens(answer);
  if (!IsTokenAnswer(answer, tokens) || tokens["access_token"].Text().empty()) return false;
  FToken_Access = tokens["access_token"].Text();
  if (Flow.SpendsRefreshToken) {
    FToken_Refresh = tokens["refresh_token"].Text();
    SaveTokens();
  }
  return true;
}

}  // namespace kalvern
