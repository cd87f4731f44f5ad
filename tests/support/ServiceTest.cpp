/*
 * Holds the fixture that runs components against the loopback service and checks what they send,
 * store, log and report. Watch connects a component to a private folder and to the event list; the
 * destructor then checks the script and searches the log for secrets. SweepHostileAnswers repeats
 * one operation against many broken answers, built from a good sample, and demands that it ends
 * without showing a secret.
 */
#include "tests/support/ServiceTest.h"

#include <atomic>

#include "kalvern/core/auth/Scrambling.h"
#include "kalvern/platform/classes/Finally.h"
#include "kalvern/platform/stores/IniFile.h"

namespace kalvern::test {
namespace {

// The marks are parts of the secrets that tests use, such as the one set in Watch. A hit at
// position 200 shows characters 120 to 279.
void ExpectNoSecret(std::string_view text, const char* where) {
  for (const char* mark : {"s3cret", "acc3ss", "r3fresh", "c0de"}) {
    const auto at = text.find(mark);
    EXPECT_EQ(at, std::string_view::npos)
        << "A secret shows in " << where << ": " << text.substr(at < 80 ? 0 : at - 80, 160);
  }
}

/// The JSON text of `value` with its `place`-th value, counted depth first, replaced. Counts `place` down.
std::string Replaced(const TJSONValue& value, int& place, const std::string& replacement) {
  // In {"a":[1,2]} the object is place 0, the array 1 and the numbers 2 and 3. After the hit
  // `place` is negative and falls further, so nothing else is replaced.
  if (place-- == 0) return replacement;
  TLines parts;
  for (const auto& element : value.Elements()) parts.push_back(Replaced(element, place, replacement));
  for (const auto& [name, member] : value.Members()) {
    parts.push_back('"' + EscapeJSONString(name) + "\":" + Replaced(member, place, replacement));
  }
  return value.IsArray()    ? '[' + Join(parts, ",") + ']'
         : value.IsObject() ? '{' + Join(parts, ",") + '}'
                            : value.ToString();
}

std::vector<TReply> HostileReplies(const std::string& sample) {
  std::string deepXML;
  // Gives 100,000 nested elements, which the reply below closes in matching order.
  for (int i = 0; i < 50'000; ++i) deepXML += "<feed><entry>";
  std::vector<TReply> replies = {
      {200, ""},
      {200, "<html><style>p{}</style><p>Sign in to this network</html>"},
      {200, "{\"id\":\"\xFF\xC0\"}"},
      {200, std::string(100'000, '[') + std::string(100'000, ']')},
      {200, deepXML + ReplaceAll(deepXML, "<feed><entry>", "</entry></feed>")},
      {200, std::string("{\0}", 3)},
      {200, sample},
      {401, R"({"error":{"code":401,"message":"no"}})"},
      {500, sample},
      {200, sample, {}, CutInBody},
      {200, sample, {}, CutBeforeAnswer},
      {200, sample.substr(0, sample.size() / 2), {}, CutWithoutLength},
      {200, sample, {}, Endless},
  };
  // The length sent fits the shortened text, so only the content shows that something is missing.
  for (std::size_t tenth = 1; tenth < 10; ++tenth)
    replies.push_back({200, sample.substr(0, sample.size() * tenth / 10)});
  const auto good = TJSONValue::Parse(sample);
  // A sample that does not parse as JSON gets no replacements.
  for (int place = 0; good; ++place) {
    for (const char* replacement : {"null", "true", "-2147483648", "99999999999999999999", "1e999", R"("")", R"("x")",
                                    R"([null,1,"x",[],{}])", "{}"}) {
      int countdown = place;
      replies.push_back({200, Replaced(good, countdown, replacement)});
      // A countdown that is not negative means that `place` lies past the last value, so all have
      // had their turn.
      if (countdown >= 0) return replies;
    }
  }
  return replies;
}

}  // namespace

std::string TFakeWebApplication::Destination() const {
  constexpr std::string_view Relay = "/site/cloud/?url=";
  const auto& service = TLoopbackService::Instance();
  if (!SentTo.starts_with(Relay)) return service.Public(SentTo);
  const auto address = TTextHelpers::URLDecode(SentTo.substr(Relay.size()));
  // The relay's rule is applied to the address as sent, with its loopback host; only the text
  // shown is turned back.
  return (RelayTarget(address) ? "relay " : "refused by the relay: ") + service.Public(address);
}

// All tests in the process share one service, so each starts by clearing it.
LoopbackTest::LoopbackTest() { Service.Reset(); }

LoopbackTest::~LoopbackTest() {
  // Must come before Reset, which would discard the entries that never arrived.
  Service.Verify();
  Service.Reset();
  ExpectNoSecret(FPrivateFolder.Read("log"), "the log");
}

// The handlers that Note makes refer to this fixture, so the component must not raise events after
// it is gone.
void LoopbackTest::Watch(TVOVizodBase& component) {
  component.App.SetKey("KEY");
  component.App.SetSecret("s3cret");
  component.PersistTokens = {plIniFile, "user", FPrivateFolder.Path("tokens.ini")};
  component.Logging = true;
  component.LogLevel = llDetail;
  component.SetLogFileName(FPrivateFolder.Path("log"));
  component.OnReceivedAccessToken = Note("token");
  component.OnConnected = Note("connected");
  component.OnAccessDenied = Note("denied");
  component.OnUploadProgress = component.OnDownloadProgress = [](auto*, const std::string& name, auto, auto) {
    ExpectNoSecret(name, "a progress event");
  };
}

TNotifyEvent LoopbackTest::Note(const std::string& name) {
  return [this, name](TObject*) { Events.push_back(name); };
}

std::string LoopbackTest::Stored(const std::string& entry) const {
  return UnscrambleToken(TIniSection(FPrivateFolder.Path("tokens.ini"), "user").Read()[entry],
                         TokenScrambling.StoreKey);
}

TLines LoopbackTest::LogLines() const {
  const auto log = Service.Public(FPrivateFolder.Read("log"));
  TLines lines;
  for (const auto line : Pieces(log, '\n')) {
    // Drops the first 16 characters and the last one: a line of 30 keeps 13. Lines of 16 or fewer
    // are left out.
    if (line.size() > 16) lines.emplace_back(line.substr(16, line.size() - 17));
  }
  return lines;
}

void LoopbackTest::SweepHostileAnswers(const std::string& sample, const std::function<void()>& operation) {
  // Reports open expectations now, because the Reset calls below would drop them silently.
  Service.Verify();
  for (const auto& reply : HostileReplies(sample)) {
    SCOPED_TRACE(std::to_string(reply.Status) + ' ' + reply.Body.substr(0, 2000));
    std::atomic<int> requests = 0;
    // Only the endless answer gets the lower limit of 1 MiB; the service sends up to eight times
    // the limit, so this keeps the transfer short. The restorer below also runs when the assertion
    // returns early.
    const auto limit = std::exchange(HttpAnswerLimit, reply.End == Endless ? 1 << 20 : HttpAnswerLimit);
    const TFinally restore([&] { HttpAnswerLimit = limit; });
    Service.Reset();
    // From the 200th request on the connection is cut without an answer, so that an operation that
    // keeps asking can still end and be reported.
    Service.Otherwise([&](const TRequest&) { return ++requests < 200 ? reply : TReply{.End = CutBeforeAnswer}; });
    ExpectNoSecret(Thrown(operation), "an exception");
    // The answer function refers to locals of this round and must be gone before they are.
    Service.Reset();
    ASSERT_LT(requests, 200) << "The operation does not come to an end";
  }
}

void LoopbackTest::ExpectValidSignatures(bool signsParts) {
  TJSONText json("[");
  // Uses ActualURL, the address that the client signed, and Base64 for the body, which may hold
  // any bytes.
  json.AddEach(Service.Requests(), ",", [](TJSONText& to, const TRequest& request) {
    to.Add(R"({"verb":"{}","url":"{}","authorization":"{}","type":"{}","body":"{}"})", request.Verb, request.ActualURL,
           request.Header("Authorization"), request.Header("Content-Type"), TTextHelpers::Base64Encode(request.Body));
  });
  const auto file = FPrivateFolder.Write("requests.json", json.Add("]").Text());
  // Debian's interpreter, which is the one that sees python3-oauthlib.
  const auto command =
      "/usr/bin/python3 '" SUPPORT_FOLDER "/verify_oauth1.py' '" + file + (signsParts ? "' --parts" : "'");
  // The verifying script reports success by exit status 0.
  EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace kalvern::test
