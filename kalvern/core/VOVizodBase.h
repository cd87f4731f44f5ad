#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "kalvern/core/Settings.h"
#include "kalvern/core/auth/OAuth2.h"
#include "kalvern/core/auth/Refusals.h"
#include "kalvern/core/helpers/Countries.h"
#include "kalvern/core/helpers/DateHelpers.h"
#include "kalvern/core/helpers/JsonHelpers.h"
#include "kalvern/core/helpers/TextHelpers.h"
#include "kalvern/core/transport/Answer.h"
#include "kalvern/core/wire/Hosts.h"
#include "kalvern/core/wire/Multipart.h"
#include "kalvern/core/wire/WireText.h"
#include "kalvern/platform/system/Files.h"

namespace kalvern {

struct TExchange;
class THeldSecrets;
class TRegularFile;

/// The verb, the headers and the framing of an upload.
enum class THTTPCommand {
  hcPost,
  hcPut,
  hcPostMultiPart,
  hcPostMultiPartRelated,
  hcPutMultiPart,
  hcPutNoHeader,
  hcPutData,
  hcPatch
};
using enum THTTPCommand;

/// `FileName` is the local file of an upload, or the address of a download with its credentials masked. `Total` is 0
/// when it is not known.
using TProgressEvent =
    std::function<void(TObject* Sender, const std::string& FileName, std::int64_t Position, std::int64_t Total)>;

constexpr std::uint16_t MakeWord(std::uint8_t lo, std::uint8_t hi) { return static_cast<std::uint16_t>(lo | hi << 8); }
constexpr int MakeLong(std::uint16_t lo, std::uint16_t hi) { return lo | hi << 16; }
constexpr int MakeVersion(std::uint8_t major, std::uint8_t minor, std::uint8_t release, std::uint8_t build) {
  return MakeLong(MakeWord(build, release), MakeWord(minor, major));
}

/// The base of every service component: credentials, tokens, the connect sequence and the requests.
///
/// Every operation runs to its end on the caller's thread. One component serves one user and one call at a time;
/// different components may be used on different threads at once.
class TVOVizodBase : public TComponent, public TTextHelpers, public TJSONHelpers, public TDateHelpers {
 public:
  explicit TVOVizodBase(TComponent* AOwner = nullptr);

  std::string Agent = "Mozilla/5.001 (windows; U; NT4.0; en-US; rv:1.0) Gecko/25250101";
  TCloudApp App;
  TPersistTokens PersistTokens;
  TStringList Scopes;
  TCloudLocale Locale = lcDefault;
  bool Logging = false;
  TLogLevel LogLevel = llBasic;
  /// Whether ProcessMessages runs after each progress event.
  bool DoProcessMessages = true;
  /// The parameters of the latest OAuth 1.0a request, as name=value lines.
  TStringList RequestParams;

  /// Raised before the store is written and before OnConnected.
  TNotifyEvent OnReceivedAccessToken;
  TNotifyEvent OnConnected;
  TNotifyEvent OnAccessDenied;
  TProgressEvent OnUploadProgress, OnDownloadProgress;

  /// The component's version, as in "1.0.3.0".
  std::string Version() const;
  /// The THttpError of the latest upload or streamed request that failed, or the system's number (errno) for why an
  /// upload could not read its file. A call that reports sets it every time: a drive's listing, and each call whose
  /// component says so, give heInvalidAnswer when an answer was not the service's word (Failed) and 0 when the service
  /// answered (Succeeded). Any other request that succeeds leaves it as it was.
  int LastError() const { return FLastError; }
  /// The HTTP client's words on why that request failed, as ETransferError::Detail has them; the file's name and the
  /// system's words for a file that an upload could not read; for a listing, the folder and the status; for a call,
  /// the status and the service's words.
  const std::string& LastErrorDetail() const { return FLastErrorDetail; }

  // ---- Signing in

  /// True, after OnConnected, when the stored tokens work or could be refreshed. When the service refused them
  /// (TTokenRefusals), or no token is stored, begins a login and gives false; its outcome arrives as an event. Without
  /// a token it asks the service nothing first. Any other answer that let the token test or the refresh fail, such as
  /// a 503, a 429, a throttle or a spent quota that the service words with 403, or a proxy's page, throws an
  /// ETransferError "No answer on the tokens" as a failed transfer does, whose Detail gives the status, what the
  /// service said and the address; the tokens stay as they were. Throws "Missing application key".
  virtual bool Connect();
  /// Forgets the tokens and sends the browser to the service. Throws "Missing application key".
  virtual void DoAuth();
  /// Completes a login from the fields of the service's callback; the server controller calls it. What it redeems, it
  /// first claims with SpendRoutingKey.
  virtual void LoginResponse(const TStrings& /*QueryFields*/) {}
  /// Whether the service accepts the access token.
  virtual bool TestTokens() { return false; }
  /// Asks for a new access token without the user; false when there is no way to or the service refuses.
  virtual bool RefreshAccess() { return false; }
  /// Calls the service's logout page, where it has one. The tokens stay: ClearTokens forgets them.
  virtual void Logout() {}
  /// The scopes joined by `Delimiter`, each encoded or not.
  std::string ScopeParamText(std::string_view Delimiter, bool Encode) const;
  /// Asks an embedded Internet Explorer of this program, through the registry, to behave as version 11.
  static void SetIEEmulation();

  // ---- The token store. Its failures throw.

  virtual void LoadTokens();
  virtual void SaveTokens();
  /// Empties the tokens, in the store too.
  void ClearTokens();
  /// All tokens in one obfuscated text, for an application that keeps them itself. The store is not touched.
  std::string TokensAsString() const;
  void SetTokensAsString(std::string_view Value);

  // ---- The log

  /// The class name and ".LOG" by default. A name without a folder lies in the user's documents folder.
  std::string LogFileName() const;
  void SetLogFileName(std::string Value) { FLogFileName = std::move(Value); }
  /// Appends a line, with its credentials masked, while Logging is on. A file that cannot be opened drops the line.
  void Log(std::string_view s) const;
  /// The same with the stream's whole content behind `s`; leaves the stream at its end.
  void Log(std::string_view s, TStream& Stream) const;

  // ---- The requests that the services make. Each gives the status, the answer's header lines and its body. What a
  // failed transfer throws is an ETransferError, whose message begins with the text named here.

  /// A GET that gives the body whatever the status, with OnDownloadProgress for each 1023 bytes. A transfer that
  /// fails or breaks off throws "Cannot open URL" and the masked address ("Unable to initialize Wininet" when no client
  /// can be made).
  TAnswer SendGet(const TAddress& Address, const TCoreCloudHeaders& Headers = {});
  /// The same without headers, with OnDownloadProgress for each 1025 bytes, the block of the file downloads.
  TAnswer SendGetInFileBlocks(const TAddress& Address);
  /// A POST, never sent twice, that gives the body only for the statuses 200, 201, 400, 401, 402 and 403 (empty for
  /// the others, whose head stays in Unread for the service's words). A transfer that fails or breaks off throws a
  /// message that names the failed step, the error number and its text.
  TAnswer SendPost(const TAddress& Address, const TCoreCloudHeaders& Headers = {}, const TBody& Body = {});
  /// A PUT, and a DELETE, that give the body whatever the status, and fail as SendPost does.
  TAnswer SendPut(const TAddress& Address, const TCoreCloudHeaders& Headers, const TBody& Body);
  TAnswer SendDelete(const TAddress& Address, const TCoreCloudHeaders& Headers = {}, const TBody& Body = {});
  /// Sends the file with the verb and the framing of `HttpCommand`, `Parts` before its content, with
  /// OnUploadProgress for each 4096 bytes, and gives the body whatever the status. Throws nothing: a file that cannot
  /// be read sends nothing, and it, a transfer that fails, or parts that hold the delimiter give status 0 and set
  /// LastError.
  TAnswer SendFile(const TAddress& Address, const TCoreCloudHeaders& Headers, const std::string& FileName,
                   THTTPCommand HttpCommand, const TMultipart& Parts = {});
  /// A GET into `TargetFile`, with OnDownloadProgress for each 1025 bytes of `Size`, or of the size that the answer
  /// announces when it is 0. Only a 2xx answer gives true and replaces the file, and only when it arrived whole. A
  /// transfer that fails or breaks off throws "Cannot open URL" and the masked address.
  bool DownloadFile(const TAddress& Address, const TCoreCloudHeaders& Headers, const std::string& TargetFile,
                    std::int64_t Size = 0);

  // ---- URL requests: GET, whatever the status, with OnDownloadProgress. A transfer that fails or breaks off throws
  // "Cannot open URL". `Size` is the total to report, or 0 for the one that the answer announces.

  /// Gives the body.
  std::string HttpsGet(const std::string& Url, const TCoreCloudHeaders& Headers = {});
  /// Writes at the stream's position and gives the stream's size.
  std::int64_t HttpsGet(const std::string& Url, TStream& Stream, const TCoreCloudHeaders& Headers);
  /// These give the empty text. A file is replaced only by a whole answer.
  std::string HttpsGet(const std::string& Url, const std::string& FileName, std::int64_t Size);
  std::string HttpsGet(const std::string& Url, const TCoreCloudHeaders& Headers, const std::string& FileName,
                       std::int64_t Size);
  std::string HttpsGet(const std::string& Url, TMemoryStream& Stream, std::int64_t Size);
  /// nullptr when the answer is not JSON; throws EInvalidCast when it is JSON but no object.
  std::unique_ptr<TJSONObject> GetJSONObject(const std::string& URL);
  /// The text of one member of that object; empty when there is none.
  std::string GetJSONValue(const std::string& URL, std::string_view ID);
  using TJSONHelpers::GetJSONValue;

  // ---- Host requests give the status. `ServerName` may carry ":port". A transfer that fails or breaks off throws
  // with the failed step, the error number and its text. A POST or PATCH is never sent twice.

  /// These read `Response` for the statuses 200, 201, 400, 401 and 403; the unstreamed HttpsPost also for 402.
  int HttpsPatch(std::string_view ServerName, std::string_view Resource, std::string_view UserName,
                 std::string_view Password, const TCoreCloudHeaders& Headers, std::string_view PostData,
                 std::string& Response);
  int HttpsPatch(std::string_view ServerName, std::string_view Resource, const TCoreCloudHeaders& Headers,
                 std::string_view PostData, std::string& Response);
  int HttpsPut(std::string_view ServerName, std::string_view Resource, const TCoreCloudHeaders& Headers,
               std::string_view PostData, std::string& Response);
  /// hcPatch sends PATCH, every other command POST.
  int HttpsPost(std::string_view ServerName, std::string_view Resource, std::string_view UserName,
                std::string_view Password, const TCoreCloudHeaders& Headers, std::string_view PostData,
                std::string& Response, THTTPCommand HttpCommand = hcPost);
  int HttpsPost(std::string_view ServerName, std::string_view Resource, const TCoreCloudHeaders& Headers,
                std::string_view PostData, std::string& Response, THTTPCommand HttpCommand = hcPost);
  /// Sends the whole stream, with OnUploadProgress for `FileName`; a failure also sets LastError.
  int HttpsPost(const std::string& FileName, std::string_view ServerName, std::string_view Resource,
                const TCoreCloudHeaders& Headers, TStream& RequestStream, std::string& Response,
                THTTPCommand HttpCommand = hcPost);
  /// The same for any verb, from the stream's position on. `Headers` become the lines of the answer's header.
  int DoRequest(std::string_view Method, const std::string& FileName, std::string_view ServerName,
                std::string_view Resource, TCoreCloudHeaders& Headers, TStream& Stream, std::string& Response);
  int DoRequest(std::string_view Method, const std::string& FileName, std::string_view ServerName,
                std::string_view Resource, TCoreCloudHeaders& Headers, std::string Data, std::string& Response);

  /// These read `Response` whatever the status. HttpsUpdate is a PUT; HttpPost is not encrypted.
  int HttpsUpdate(std::string_view ServerName, std::string_view Resource, const TCoreCloudHeaders& Headers,
                  std::string_view PostData, std::string& Response);
  int HttpsDelete(std::string_view ServerName, std::string_view Resource, const TCoreCloudHeaders& Headers,
                  std::string_view PostData, std::string& Response);
  int HttpsDelete(std::string_view ServerName, std::string_view Resource, const TCoreCloudHeaders& Headers,
                  std::string& Response);
  int HttpPost(std::string_view ServerName, std::string_view Resource, const TCoreCloudHeaders& Headers,
               std::string_view PostData, std::string& Response);

  /// What an error number means; empty for an unknown one.
  static std::string HttpError(unsigned ErrorCode) { return HttpErrorText(static_cast<int>(ErrorCode)); }
  /// A line "name: value" with CR LF for each header.
  static std::string GenerateHeader(const TCoreCloudHeaders& Headers);

  // ---- Uploads give the answer's body whatever the status, with OnUploadProgress. A transfer that fails, and
  // multipart content that holds the delimiter, give the empty text and set LastError. `customdata` precedes the
  // content of a multipart body.

  /// Sends `tgtfn`, or the file named as the address's last segment, from `tgtdir`; nothing when it is missing.
  std::string HttpsPut(const std::string& url, const std::string& tgtdir, const std::string& tgtfn,
                       const TCoreCloudHeaders& customheaders, std::string_view customdata, THTTPCommand HttpCommand);
  /// Also gives the first 2048 characters of the answer's header.
  std::string HttpsPut(const std::string& url, const std::string& tgtdir, const std::string& tgtfn,
                       const TCoreCloudHeaders& customheaders, std::string_view customdata, THTTPCommand HttpCommand,
                       std::string& HttpResponseHeader);
  /// Sends the stream from its position on; hcPatch is hcPutNoHeader here.
  std::string HttpsPut(const std::string& url, TStream& AStream, const TCoreCloudHeaders& customheaders,
                       std::string_view customdata, THTTPCommand HttpCommand);

  // ---- The pieces of OAuth 1.0a. None fails on its input.

  /// Replaces RequestParams by the oauth_* set with a fresh timestamp and nonce.
  void AddOAuthRequestParams(const std::string& AppKey, const std::string& AccessToken);
  void AddOAuthRequestParams(const std::string& AppKey, const std::string& AccessToken, std::string& TS,
                             std::string& Nonce);
  /// Removes that set, and the signature, from RequestParams.
  void RemoveOAuthRequestParams();
  /// 32 random hexadecimal digits.
  static std::string GenerateNonce();
  /// RequestParams joined by "&", unencoded; and the same as the query of `url`.
  std::string RequestParamText() const;
  std::string SignURL(const std::string& url) const;
  /// The entries sorted and encoded by URLEncode or HTTPEncode; or, with `Quote`, in their order and in double quotes.
  static std::string EncodeParams(const TStrings& Params, std::string_view Delimiter, bool FormEncode, bool Quote);
  /// The signature base over RequestParams as they stand, and over a parameter text that is encoded already.
  std::string GetOAuthSigBase(std::string_view URL, std::string_view Key, std::string_view Method) const;
  static std::string GenerateSignatureBase(std::string_view url, std::string_view consumerKey,
                                           std::string_view httpMethod, std::string_view timeStamp,
                                           std::string_view nonce, std::string_view signatureType,
                                           std::string_view params);
  /// The Base64 signature of the signature base `url`.
  static std::string GetSignature(std::string_view url, std::string_view appsecret, std::string_view tokensecret);
  /// HMAC-SHA1 in Base64, and as bytes.
  static std::string OAuthEncryptHMACSha1(std::string_view Data, std::string_view Key);
  static std::vector<std::uint8_t> EncryptHMACSha1(std::string_view Input, std::string_view Key);
  /// The value of the Authorization header, ended by a CR LF that is not sent.
  static std::string GetOAuthHeader(std::string_view AppKey, std::string_view AccessToken, std::string_view TS,
                                    std::string_view Nonce, std::string_view Sig);
  /// Reads "oauth_token" and "oauth_token_secret" of a form-encoded answer, undecoded; true when it has both.
  static bool ParseTokens(std::string_view jsonresult, std::string& Token, std::string& Secret);

 protected:
  std::string FToken_Access, FToken_Access_Secret, FToken_Refresh;
  /// The request token of an OAuth 1.0a login that is under way.
  std::string FToken_Auth, FToken_Auth_Secret, FOAuth_Verifier;
  /// The scheme and the default port of the host requests and the uploads.
  bool FHTTPS = true;
  int FPort = 0;

  /// One more text that a service keeps in the store.
  virtual std::string GetExtraData() const { return {}; }
  virtual void SetExtraData(const std::string& /*Value*/) {}
  virtual void DoConnected() { Raise(OnConnected); }
  virtual void DoReceivedAccessToken();
  virtual void DoAccessDenied() { Raise(OnAccessDenied); }
  virtual void DoDownloadProgress(const std::string& FileName, std::int64_t Position, std::int64_t Total);
  virtual void DoUploadProgress(const std::string& FileName, std::int64_t Position, std::int64_t Total);
  virtual int GetVersionNr() const { return MakeVersion(1, 0, 3, 0); }
  /// The credentials that a new component starts with.
  static TCloudApp CreateCloudApp();
  void Notification(TComponent* AComponent, TNotification Operation) override;

  /// Raises events through `Step`, and says whether the component is still there: a handler may end its user's
  /// session. After false, nothing of the component may be touched.
  template <class TSelf>
  bool Survives(void (TSelf::*Step)()) {
    const auto alive = Lifetime();
    (static_cast<TSelf*>(this)->*Step)();
    return !alive.expired();
  }

  /// How the service refuses tokens; Connect begins a login only after a refusal.
  TTokenRefusals TokenRefusals;
  /// The token that TestTokens sends. Without it, and without a refresh token, Connect asks the service nothing and
  /// begins the login.
  virtual const std::string& TestedToken() const { return FToken_Access; }

  /// For a token test that reads the user's profile: what `Read` gives, or false when the answer is malformed.
  static bool UnlessMalformed(const std::function<bool()>& Read);
  /// Whether an upload can read the file. When it cannot, LastError holds the system's number for why, and
  /// LastErrorDetail "Cannot read file "<name>". " and the system's words.
  bool CanUpload(const std::string& FileName);
  /// The file for an upload to read, opened once as TRegularFile::Open does; nullptr when CanUpload would be false,
  /// with LastError and LastErrorDetail set as it sets them.
  std::unique_ptr<TRegularFile> OpenUpload(const std::string& FileName);
  /// After an upload of `File`, named `Name`, that ended early because the file shrank while it was read:
  /// LastErrorDetail says that the file changed while it was sent, in place of the client's words on the cut body.
  void TellIfShrunk(const TRegularFile& File, const std::string& Name);

  /// Sets what a service says of itself. The default callback is the loopback address with `Port` and `Path`.
  void SetService(std::string_view Service, std::string_view DevURL);
  void SetLoopbackCallback(int Port, std::string_view Path = {});

  /// What LastError and LastErrorDetail give from now on.
  void SetLastError(int Error, std::string Detail = {}) {
    FLastError = Error;
    FLastErrorDetail = std::move(Detail);
  }
  /// For an operation that fails on the service's answer (an error status, a refusal in the body, an answer that is
  /// not the service's): LastError heInvalidAnswer, and LastErrorDetail `What` and ": " when it is given, then
  /// "HTTP <status>", the service's reason and ": " its message (TTokenRefusals::Words), masked, as in
  /// `HTTP 403 rateLimitExceeded: Rate Limit Exceeded`. Gives false.
  bool Failed(const TAnswer& Answer, std::string_view What = {}) { return Failed(Answer, WordsOf(Answer), What); }
  /// The same with the service's words as the operation read them, for an answer that words them otherwise.
  bool Failed(const TAnswer& Answer, const TServiceWords& Words, std::string_view What = {});
  /// For an operation that the service answered: LastError 0.
  void Succeeded() { SetLastError(heNone); }
  /// Succeeded() when `Read`, the operation's own test of `Answer`, passed, and otherwise Failed(Answer, What); gives
  /// `Read`. An answer of status 0, an upload that went unanswered, keeps what SendFile set.
  bool Reported(const TAnswer& Answer, bool Read, std::string_view What = {}) {
    if (Read) {
      Succeeded();
    } else if (Answer.Status != 0) {
      Failed(Answer, What);
    }
    return Read;
  }
  /// Answer's result (TAnswer::Result), after Reported with whether it is an object.
  TJSONValue ReportedResult(const TAnswer& Answer) {
    auto result = Answer.Result();
    Reported(Answer, result.IsObject());
    return result;
  }
  /// What the service said in `Answer`, as TTokenRefusals::Words reads it, also where the request gave no body for
  /// its status.
  TServiceWords WordsOf(const TAnswer& Answer) const;

  /// `text` as the log, the failure texts and the progress events show it: MaskCredentials, and before that each
  /// credential that the component holds, or held until a refresh or a sign-out replaced it, masked by its value
  /// (THeldSecrets). Safe to call on two threads at once.
  std::string Masked(std::string_view text) const;

  TCoreCloudHeader Bearer() const { return {"Authorization", "Bearer " + FToken_Access}; }
  static TCoreCloudHeader JSONContent() { return {"Content-Type", "application/json"}; }
  static TCoreCloudHeader FormContent() { return {"Content-Type", "application/x-www-form-urlencoded"}; }

  // ---- The OAuth 1.0a signer: fill RequestParams, sign them, and send the signature in the header or in the query.

  /// The oauth_* set in the order of its names, with a fresh timestamp and nonce; empty values are left out.
  static TStringList OAuthParams(std::string_view AppKey, std::string_view Token, std::string_view Verifier = {});
  /// The signature of RequestParams, which must hold all that the address's query and a form body carry.
  std::string SignRequestParams(std::string_view Verb, const TAddress& Address, std::string_view TokenSecret) const;
  TCoreCloudHeader OAuthHeader(std::string_view Signature) const;
  /// `Address` with RequestParams, in their order, and the signature as its query.
  TAddress WithRequestParams(TAddress Address, std::string_view Signature, bool Encode = false) const;
  /// Makes a token call and gives the decoded fields of its answer; none unless they hold a token and its secret.
  TStringList RequestOAuthToken(const TAddress& SignedAddress);

  // ---- The OAuth 2.0 code flow; the web binding's Authorize begins it. `Values` are name=value lines for the names
  // in a step's texts that the component does not hold itself, such as "code".

  /// Exchanges the callback's code and reports the tokens. False when none came, or the component did not survive.
  bool RedeemCode(const TOAuth2Flow& Flow, const TStrings& QueryFields);
  /// The work of RefreshAccess; {code} is the auth token.
  bool RefreshTokens(const TOAuth2Flow& Flow, TStringList Values = {});
  /// Whether the token answer of a refresh is the service's word: a 2xx whose `Tokens` is an object, or a refusal of
  /// the refresh token. Any other lets Connect throw after the refresh.
  bool IsTokenAnswer(const TAnswer& Answer, const TJSONValue& Tokens);
  /// One token request, for a service that reads the answer itself.
  TAnswer RequestTokens(const TOAuth2Step& Step, const TStringList& Values = {});
  TAddress StepAddress(const TOAuth2Step& Step, const TStringList& Values) const;

 private:
  class TMeter;
  struct TStoredToken {
    const char* Entry;
    std::string TVOVizodBase::*Token;
  };
  static const std::array<TStoredToken, 5> StoredTokens;

  /// Records the credentials held now; each request does, so that what a refresh replaces stays masked.
  void HoldCredentials() const;
  TAnswer Exchange(TExchange&& exchange);
  int Exchange(TExchange&& exchange, std::string& Response);
  /// What Connect learns from the answers of a token test or a refresh under way.
  struct TTokenProbe;
  TTokenProbe* FProbe = nullptr;
  /// Runs the token test or the refresh; throws when it failed but the service refused nothing.
  bool Probe(bool (TVOVizodBase::*Step)(), bool Refresh);
  void NoteAnswer(const TAnswer& Answer, const std::string& URL);
  /// What the probe's latest answer said, and where, masked.
  std::string Said(const TTokenProbe& Probed) const;
  /// "HTTP <status>", the service's reason and ": " its message (`Words`, or else WordsOf(Answer)), unmasked.
  std::string Wording(const TAnswer& Answer) const { return Wording(Answer, WordsOf(Answer)); }
  std::string Wording(const TAnswer& Answer, const TServiceWords& Words) const;
  /// The address on the host of the host requests: the scheme of FHTTPS, and FPort, which becomes 443 when it is 0.
  std::string HostAddress(std::string_view ServerName, std::string_view Resource);
  /// The same over plain HTTP on port 80; FPort stays as it is.
  static std::string PlainHostAddress(std::string_view ServerName, std::string_view Resource);
  std::string BeginUpload(const std::string& url);
  TAnswer SendStream(const std::string& url, const std::string& name, TStream& content,
                     const TCoreCloudHeaders& headers, std::string_view partData, THTTPCommand command);
  /// SendStream of the file, whose name is `name`, then TellIfShrunk.
  TAnswer SendRegularFile(const std::string& url, const std::string& name, TRegularFile& file,
                          const TCoreCloudHeaders& headers, std::string_view partData, THTTPCommand command);
  bool ReceiveFile(TExchange&& exchange, const std::string& FileName);
  void ReportProgress(const TProgressEvent& event, const std::string& fileName, std::int64_t position,
                      std::int64_t total);
  template <TSyntax Syntax>
  TWireText<Syntax> FillStep(std::string_view pattern, TStringList values) const;

  std::optional<std::string> FLogFileName;
  int FLastError = 0;
  std::string FLastErrorDetail;
  /// Made by the first credential long enough to be recorded. Its deleter lets this header do without its class.
  struct TDropHeldSecrets {
    void operator()(THeldSecrets* held) const;
  };
  mutable std::unique_ptr<THeldSecrets, TDropHeldSecrets> FHeldSecrets;
  /// Guards FHeldSecrets: a callback on a server thread and the application's thread may log through one component
  /// at once, and each records what the component holds.
  mutable std::mutex FHeldLock;
};

/// The base of a component that completes a typed text.
class TCloudLookupProvider : public TVOVizodBase {
 public:
  using TVOVizodBase::TVOVizodBase;

  virtual void Lookup(const std::string& /*AText*/, TStrings& /*Values*/) {}
};

}  // namespace kalvern
