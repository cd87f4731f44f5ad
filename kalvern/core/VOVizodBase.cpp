/*
 * Implements the connect sequence and the error wording that the service components share. Connect
 * loads the tokens and tests them, then tries a refresh, and begins a login only when neither
 * helps. Probe runs each test or refresh with FProbe set, so that the answers noted meanwhile tell
 * a refusal by the service from a failure that says nothing about the tokens. Event handlers may
 * destroy the component, so code that goes on after an event first checks a Lifetime handle.
 */
#include "kalvern/core/VOVizodBase.h"

#include "kalvern/platform/classes/Finally.h"
#include "kalvern/platform/stores/IniFile.h"
#include "kalvern/platform/system/PrivateFiles.h"
#include "kalvern/platform/system/Web.h"

namespace kalvern {
namespace {

void RequireKey(const TCloudApp& app) {
  if (app.Key().empty()) throw Exception("Missing application key");
}

}  // namespace

TVOVizodBase::TVOVizodBase(TComponent* AOwner) : TComponent(AOwner), App(CreateCloudApp()) {}

TCloudApp TVOVizodBase::CreateCloudApp() {
  TCloudApp app;
  app.CallBackPort = 80;
  return app;
}

// Assigning another TCloudApp to App leaves these two fields alone, so they survive when an
// application sets its credentials.
void TVOVizodBase::SetService(std::string_view Service, std::string_view DevURL) {
  App.Service = Service;
  App.DevURL = DevURL;
}

void TVOVizodBase::SetLoopbackCallback(int Port, std::string_view Path) {
  App.CallBackURL = ("http://127.0.0.1" + (Port == 80 ? "" : ':' + std::to_string(Port))).append(Path);
  App.CallBackPort = Port;
}

std::string TVOVizodBase::Version() const {
  const auto byte = [number = GetVersionNr()](int place) { return std::to_string(number >> 8 * place & 255); };
  return byte(3) + '.' + byte(2) + '.' + byte(1) + '.' + byte(0);
}

struct TVOVizodBase::TTokenProbe {
  /// The latest answer, and the address that gave it; status -1 before any.
  TAnswer Last = {-1};
  std::string Address;
  /// What the answer that was not the service's word said; empty while there was none.
  std::string Failure;
};

bool TVOVizodBase::Connect() {
  RequireKey(App);
  LoadTokens();
  // Without a token there is nothing that the service could accept or refuse: only a login helps.
  const auto test = [&] { return !TestedToken().empty() && Probe(&TVOVizodBase::TestTokens, false); };
  if (!test()) {
    const auto alive = Lifetime();
    if (!TestedToken().empty() || !FToken_Refresh.empty()) {
      Probe(&TVOVizodBase::RefreshAccess, true);  // which may raise events
    }
    if (alive.expired()) return false;
    // The refresh's own result is not used; a second test decides whether the tokens work now.
    if (!test()) {
      DoAuth();
      return false;
    }
  }
  DoConnected();
  return true;
}

bool TVOVizodBase::Probe(bool (TVOVizodBase::*Step)(), bool Refresh) {
  TTokenProbe probe;
  const auto alive = Lifetime();
  // FProbe points at a local variable, so it must be put back however the step ends, by an
  // exception too. The outer value is kept in case probes nest.
  auto* const outer = std::exchange(FProbe, &probe);
  bool done = false;
  {
    const TFinally restore([&] {
      // Once the component is gone, its member may not be written.
      if (!alive.expired()) FProbe = outer;
    });
    done = (this->*Step)();
  }
  if (done || alive.expired()) return done;
  // An answer that refused nothing leaves the tokens as good as they were: a login would only forget them.
  if (!Refresh && probe.Last.Status >= 0 && !TokenRefusals.RefusesAccess(probe.Last)) probe.Failure = Said(probe);
  // After a refresh, only a Failure that IsTokenAnswer set leads here; a plain false lets Connect
  // go on to a login.
  if (!probe.Failure.empty()) throw ETransferError("No answer on the tokens", heInvalidAnswer, probe.Failure);
  return false;
}

std::string TVOVizodBase::Said(const TTokenProbe& Probed) const {
  return Masked(Wording(Probed.Last) + " from " + Probed.Address);
}

std::string TVOVizodBase::Wording(const TAnswer& Answer, const TServiceWords& Words) const {
  const auto& [reason, message] = Words;
  auto said = "HTTP " + std::to_string(Answer.Status);
  if (!reason.empty()) said.append(" ").append(reason);
  if (!message.empty()) said.append(": ").append(message);
  return said;
}

void TVOVizodBase::NoteAnswer(const TAnswer& Answer, const std::string& URL) {
  // Needs a probe under way: FProbe is not tested here.
  FProbe->Last = Answer;
  FProbe->Address = Masked(URL);
}

bool TVOVizodBase::IsTokenAnswer(const TAnswer& Answer, const TJSONValue& Tokens) {
  if ((Answer.Ok() && Tokens.IsObject()) || TokenRefusals.RefusesRefresh(Answer)) return true;
  // Said reads the answer that NoteAnswer recorded last, so that call has to come first. Outside
  // Connect there is no probe, and only the result counts.
  if (FProbe) FProbe->Failure = Said(*FProbe);
  return false;
}

bool TVOVizodBase::UnlessMalformed(const std::function<bool()>& Read) {
  try {
    // Just the two conversion errors count as malformed; other exceptions reach the caller.
    return Read();
  } catch (const EInvalidCast&) {
    return false;
  } catch (const EConvertError&) {
    return false;
  }
}

TServiceWords TVOVizodBase::WordsOf(const TAnswer& Answer) const {
  // Unread stands in for the body only when the body is empty and something was left unread.
  if (!Answer.Body.empty() || Answer.Unread.empty()) return TokenRefusals.Words(Answer);
  return TokenRefusals.Words({Answer.Status, Answer.Unread, Answer.Headers});
}

bool TVOVizodBase::Failed(const TAnswer& Answer, const TServiceWords& Words, std::string_view What) {
  auto detail = What.empty() ? std::string() : std::string(What).append(": ");
  SetLastError(heInvalidAnswer, Masked(detail.append(Wording(Answer, Words))));
  // Gives false so that an operation can end with "return Failed(...)".
  return false;
}

void TVOVizodBase::DoAuth() {
  // The key is checked first, so that a missing one throws before any token is lost.
  RequireKey(App);
  ClearTokens();
}

void TVOVizodBase::DoReceivedAccessToken() {
  const auto alive = Lifetime();
  Raise(OnReceivedAccessToken);
  // The handler may have ended the component; saving would then touch freed memory.
  if (alive.expired()) return;
  SaveTokens();
  DoConnected();
}

void TVOVizodBase::DoDownloadProgress(const std::string& FileName, std::int64_t Position, std::int64_t Total) {
  ReportProgress(OnDownloadProgress, FileName, Position, Total);
}

void TVOVizodBase::DoUploadProgress(const std::string& FileName, std::int64_t Position, std::int64_t Total) {
  ReportProgress(OnUploadProgress, FileName, Position, Total);
}

void TVOVizodBase::ReportProgress(const TProgressEvent& event, const std::string& fileName, std::int64_t position,
                                  std::int64_t total) {
  // Copied before the event, because a handler may destroy the component and the flag with it.
  const bool pumps = DoProcessMessages;
  Raise(event, fileName, position, total);
  if (pumps && ProcessMessages) ProcessMessages();
}

std::string TVOVizodBase::ScopeParamText(std::string_view Delimiter, bool Encode) const {
  std::string text;
  for (const auto& scope : Scopes) text.append(text.empty() ? "" : Delimiter).append(Encode ? URLEncode(scope) : scope);
  return text;
}

void TVOVizodBase::SetIEEmulation() {
  TIniSection::OfRegistry(R"(\Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION)")
      .Write({{ProgramName(), "11000"}});
}

void TVOVizodBase::Notification(TComponent* AComponent, TNotification Operation) {
  // The pointer is borrowed; left as it was, the next use of the token store would reach a
  // destroyed object.
  if (Operation == TNotification::Removed && AComponent == PersistTokens.DataSource) PersistTokens.DataSource = nullptr;
  TComponent::Notification(AComponent, Operation);
}

}  // namespace kalvern
