/*
 * Plays the server side of Twitter's OAuth 1.0a login and of two API calls, with fixed tweets for
 * Ada and Ben. A login runs through three steps that share one entry of FLogins: a request token
 * is issued, the user decides on the consent page, and the token with its verifier is exchanged
 * for an access token. Signed calls go through Verified, which gathers the parameters, gets the
 * token's secret from a callback and computes the signature anew. StandInForTwitter binds the
 * handlers to a server, starts it and points Hosts.Twitter.Api at it.
 */
#include <kalvern/core/wire/Hosts.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <chrono>
#include <map>
#include <optional>

#include "standins/StandIn.h"

namespace webapp {
namespace {

using namespace kalvern;

// ---- Signatures, checked as RFC 5849 says, from the request as it arrived

using TParams = std::vector<std::pair<std::string, std::string>>;

// How far a timestamp may lie from the server's clock, either way. IsFresh also drops nonces by
// it, so both uses must keep the same value.
constexpr auto Window = std::chrono::minutes(10);

/// Section 3.6: all but the unreserved characters, as %XX with capitals.
std::string Escaped(std::string_view text) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string out;
  // The bytes are read as unsigned: a negative char would be an invalid argument for isalnum and a
  // negative index into Digits.
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // The high four bits come first: '&' is 0x26 and becomes %26.
      out.append({'%', Digits[c >> 4], Digits[c & 15]});
    }
  }
  return out;
}

/// Nothing when `text` holds a broken escape.
std::optional<std::string> Unescaped(std::string_view text, bool plusIsSpace) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only form text writes a blank as '+'. Without `plusIsSpace` the sign stands for itself.
    if (text[i] == '+' && plusIsSpace) {
      out += ' ';
    } else if (text[i] != '%') {
      out += text[i];
    } else if (i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      // Skips the two digits; the loop's own step passes the '%'.
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

/// The pairs of an application/x-www-form-urlencoded text.
bool AddForm(TParams& params, std::string_view text) {
  for (const auto field : Pieces(text, '&')) {
    if (field.empty()) continue;
    // A field without '=' is a name with an empty value: substr(0, npos) takes all of it. Only the
    // first '=' divides, so "a=b=c" gives "a" and "b=c".
    const auto equals = field.find('=');
    const auto name = Unescaped(field.substr(0, equals), true);
    const auto value = Unescaped(equals == std::string_view::npos ? "" : field.substr(equals + 1), true);
    if (!name || !value) return false;
    params.emplace_back(*name, *value);
  }
  return true;
}

/// Section 3.5.1: OAuth name="value", name="value" ... without the realm. httplib has decoded the values already.
bool AddAuthorization(TParams& params, std::string_view header) {
  if (header.empty()) return true;
  if (!header.starts_with("OAuth ")) return false;
  for (const auto field : Pieces(header.substr(6), ',')) {
    const auto pair = Trim(field);
    const auto equals = pair.find('=');
    // The shortest valid pair, a="", has its '=' at 1 and four characters, which is equals + 3.
    // The length test also keeps one quote from counting as both the opening and the closing one.
    if (equals == std::string_view::npos || pair.size() < equals + 3 || pair[equals + 1] != '"' || pair.back() != '"')
      return false;
    const auto name = pair.substr(0, equals);
    if (name != "realm") params.emplace_back(name, pair.substr(equals + 2, pair.size() - equals - 3));
  }
  return true;
}

/// Section 3.4.1: the method, the address without its query, and the sorted parameters but the signature.
std::string BaseString(const Request& request, TParams params) {
  // Both sides must build the same address, so the host is in lower case and the default port is
  // dropped: "LocalHost:80" becomes "localhost", while ":8080" stays.
  auto host = LowerCase(request.get_header_value("Host"));
  if (host.ends_with(":80")) host.resize(host.size() - 3);
  const std::string_view target = request.target;
  const auto uri = "http://" + host + std::string(target.substr(0, target.find('?')));
  for (auto& [name, value] : params) {
    name = Escaped(name);
    value = Escaped(value);
  }
  // The order is that of the encoded texts, by name and then by value, so sorting has to follow
  // the escaping. `params` is the function's own copy; the caller's list stays as it was.
  std::ranges::sort(params);
  std::string normalized;
  for (const auto& [name, value] : params) normalized += (normalized.empty() ? "" : "&") + name + '=' + value;
  // The parameters are escaped a second time as a whole: a blank in a value is %20 in `normalized`
  // and %2520 here.
  return request.method + '&' + Escaped(uri) + '&' + Escaped(normalized);
}

/// Section 3.4.2.
std::string HMACSHA1(const std::string& key, const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
       text.size(), digest, &length);
  // Base64 turns each three bytes begun into four characters: the 20 bytes of a SHA-1 digest give
  // 4 * 7 = 28. EVP_EncodeBlock also writes a closing zero, which falls on the string's own
  // terminator.
  std::string base64(4 * ((length + 2) / 3), '\0');
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()), digest, static_cast<int>(length));
  return base64;
}

/// A request token that waits for the user's consent and then for its exchange.
struct TPendingLogin {
  // Secret and Callback are set when the token is issued, Account and Verifier when the user
  // consents. Until then those two are empty, which Ask and IssueAccessToken test.
  std::string Secret, Callback, Account, Verifier;
};

// Holds the logins under way and the nonces seen. It has no lock of its own; the routes for tokens
// and the API are wrapped by Serialized. Access tokens are not kept here: FService derives them
// from the account and finds the account again.
class TTwitter {
 public:
  TTwitter(TStandIn& service, std::string key, std::string secret)
      : FService(service), FKey(std::move(key)), FSecret(std::move(secret)) {}

  void IssueRequestToken(const Request& request, Response& response) {
    // There is no token yet, so a request that names one is refused. The empty secret leaves a
    // signing key that ends in '&'.
    auto oauth = Verified(request, [](const std::string& token) -> std::optional<std::string> {
      if (!token.empty()) return std::nullopt;
      return "";
    });
    if (!oauth) return Refuse(response);
    const auto& callback = (*oauth)["oauth_callback"];
    if (!callback.starts_with(FService.Callback())) return Refuse(response, "The oauth_callback is not known.");
    const auto token = RandomText();
    // The two values fill Secret and Callback; Account and Verifier stay empty.
    auto& login = FLogins[token] = {RandomText(), callback};
    SendForm(response,
             TForm("oauth_token={}&oauth_token_secret={}&oauth_callback_confirmed=true", token, login.Secret));
  }

  TStandIn::TQuestion Ask(const Request& request) const {
    const auto login = FLogins.find(Field(request, "oauth_token"));
    // An entry with an account has been decided already, so the same token cannot be put to the
    // user twice.
    if (login == FLogins.end() || !login->second.Account.empty()) return {{}, "That request token is not known."};
    return {"The Kalvern example asks to read your tweets."};
  }

  void Decide(const std::string& account, const Request& request, Response& response) {
    const auto token = Field(request, "oauth_token");
    auto& login = FLogins[token];
    auto callback = WholeAddress(login.Callback);
    if (account.empty()) {
      callback.AddQuery("denied={}", Encoded(token));
      // `login` refers to the erased entry from here on and must not be read again in this branch.
      FLogins.erase(token);
    } else {
      login.Account = account;
      login.Verifier = RandomText();
      callback.AddQuery("oauth_token={}&oauth_verifier={}", Encoded(token), Encoded(login.Verifier));
    }
    // Status 303 makes the browser fetch the callback with GET, although the decision may have
    // come by POST.
    response.set_redirect(callback.Text(), 303);
  }

  void IssueAccessToken(const Request& request, Response& response) {
    auto oauth = Verified(request, [&](const std::string& token) -> std::optional<std::string> {
      const auto login = FLogins.find(token);
      // An empty verifier means that the user has not consented yet, so the token cannot be
      // exchanged.
      if (login == FLogins.end() || login->second.Verifier.empty()) return std::nullopt;
      return login->second.Secret;
    });
    if (!oauth) return Refuse(response);
    // The entry leaves the map before the verifier is compared, so a wrong verifier spends the
    // token too. Verified has just found this token, so the extracted node is not empty.
    const auto login = FLogins.extract((*oauth)["oauth_token"]);  // a request token is spent by its first use
    if ((*oauth)["oauth_verifier"] != login.mapped().Verifier) return Refuse(response, "The verifier is wrong.");
    const auto& account = login.mapped().Account;
    SendForm(response, TForm("oauth_token={}&oauth_token_secret={}&user_id={}&screen_name={}",
                             FService.Token("access_token", account), FService.Token("access_secret", account),
                             UserID(account), LowerCase(account)));
  }

  /// A handler of the API, which demands an access token.
  httplib::Server::Handler Authorized(void (*handler)(const std::string& account, Response& response)) {
    // The handler keeps a plain `this`, so the object must outlive the routes made here. The other
    // routes see to that by holding shared pointers to it.
    return [this, handler](const Request& request, Response& response) {
      auto oauth = Verified(request, [&](const std::string& token) -> std::optional<std::string> {
        const auto account = FService.AccountOf("access_token", token);
        if (account.empty()) return std::nullopt;
        return FService.Token("access_secret", account);
      });
      if (!oauth) return Refuse(response);
      handler(FService.AccountOf("access_token", (*oauth)["oauth_token"]), response);
    };
  }

  // Expects the account's own spelling: "Ada" gives 1815, and any other text, "ada" included,
  // gives 1842.
  static int UserID(std::string_view account) { return account == "Ada" ? 1815 : 1842; }

 private:
  /// The protocol parameters of a request whose signature holds, with a token whose secret `SecretOf` gives.
  std::optional<std::map<std::string, std::string>> Verified(
      const Request& request, const std::function<std::optional<std::string>(const std::string&)>& SecretOf) {
    // Query, form body and header feed one list, since the signature covers all three. One
    // malformed part refuses the request.
    TParams params;
    const std::string_view target = request.target;
    const bool form = request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded");
    if (!AddForm(params, Contains(target, "?") ? target.substr(target.find('?') + 1) : "") ||
        !AddForm(params, form ? std::string_view(request.body) : "") ||
        !AddAuthorization(params, request.get_header_value("Authorization"))) {
      return std::nullopt;
    }
    std::map<std::string, std::string> oauth;
    for (const auto& [name, value] : params) {
      // A repeated protocol parameter is refused; other names may occur more than once.
      if (name.starts_with("oauth_") && !oauth.emplace(name, value).second) return std::nullopt;  // Section 3.1
    }
    const auto sent = oauth["oauth_signature"];
    // The signature cannot cover itself, so it leaves the list before the base string is built.
    std::erase_if(params, [](const auto& pair) { return pair.first == "oauth_signature"; });
    const auto secret = SecretOf(oauth["oauth_token"]);
    // The order matters: IsFresh records the nonce and so comes last, after the cheaper checks
    // have passed. A missing secret ends here, before it is dereferenced below.
    if (!secret || oauth["oauth_consumer_key"] != FKey || oauth["oauth_signature_method"] != "HMAC-SHA1" ||
        (oauth.contains("oauth_version") && oauth["oauth_version"] != "1.0") || !IsFresh(oauth)) {
      return std::nullopt;
    }
    if (sent != HMACSHA1(Escaped(FSecret) + '&' + Escaped(*secret), BaseString(request, params))) return std::nullopt;
    return oauth;
  }

  /// Section 3.3: a nonce is used once within the window of the timestamps.
  bool IsFresh(std::map<std::string, std::string>& oauth) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // A missing or unreadable timestamp counts as 0, the year 1970, and falls outside the window.
    const auto sent = std::chrono::seconds(TryStrTo<std::int64_t>(oauth["oauth_timestamp"]).value_or(0));
    if (sent < now - Window || sent > now + Window) return false;
    // Nonces go by the timestamp they were sent with. Once that is over ten minutes old, the line
    // above refuses the request anyway, so forgetting the nonce admits no repeat and keeps the map
    // small.
    std::erase_if(FNonces, [&](const auto& used) { return used.second < now - Window; });
    // emplace gives false for a nonce that is still in the map, which marks a repeated request.
    return !oauth["oauth_nonce"].empty() && FNonces.emplace(oauth["oauth_nonce"], sent).second;
  }

  static void Refuse(Response& response, std::string_view why = "The signature does not verify.") {
    response.status = 401;
    response.set_content(std::string(why), "text/plain");
  }

  static void SendForm(Response& response, const TForm& form) {
    response.set_content(form.Text(), "application/x-www-form-urlencoded");
  }

  // A reference, not a shared owner: the service's handlers own this object, and owning the
  // service in turn would be a cycle.
  TStandIn& FService;
  std::string FKey, FSecret;
  std::map<std::string, TPendingLogin> FLogins;
  std::map<std::string, std::chrono::system_clock::duration> FNonces;
};

// Reader is the account whose timeline shows the tweet, in the account's spelling; Author is the
// screen name in lower case.
struct TTweet {
  std::string_view Reader, Author, Text, CreatedAt;
};

constexpr TTweet Tweets[] = {
    {"Ada", "ben", "The sourdough has risen. Bread for everybody on Friday.", "Fri Dec 04 09:12:00 +0000 2026"},
    {"Ada", "ada", "Note G is done: the engine computes the Bernoulli numbers.", "Thu Dec 03 17:40:00 +0000 2026"},
    {"Ben", "ben", "Farmers' market at eight & the baking course on Saturday.", "Fri Dec 04 07:55:00 +0000 2026"},
};

TJSONText User(std::string_view account) {
  return TJSONText(R"({"id":{},"id_str":"{}","screen_name":"{}","name":"{}"})", TTwitter::UserID(account),
                   TTwitter::UserID(account), LowerCase(account), account);
}

void VerifyCredentials(const std::string& account, Response& response) { SendJSON(response, 200, User(account)); }

void HomeTimeline(const std::string& account, Response& response) {
  TJSONText list("[");
  int id = 0;
  for (const auto& tweet : Tweets) {
    // Counted before the filter, so an id is the tweet's place in the table whoever reads: Ben's
    // only tweet has id 3.
    ++id;
    if (tweet.Reader != account) continue;
    // The text is just "[" before the first entry, so only later ones get a comma.
    list.AddIf(list.Text().size() > 1, ",")
        .Add(R"({"id":{},"id_str":"{}","text":"{}","created_at":"{}","user":{}})", id, id, tweet.Text, tweet.CreatedAt,
             User(tweet.Author == "ada" ? "Ada" : "Ben"));
  }
  SendJSON(response, 200, list.Add("]"));
}

}  // namespace

std::unique_ptr<TStandIn> StandInForTwitter(const std::string& Callback, const std::string& Key,
                                            const std::string& Secret) {
  auto twitter = std::make_unique<TStandIn>("Twitter", Callback);
  const auto logins = std::make_shared<TTwitter>(*twitter, Key, Secret);
  // Binds a copy of the shared pointer into each handler, which keeps the TTwitter alive as long
  // as the routes.
  const auto with = [&](auto method) { return twitter->Serialized(std::bind_front(method, logins)); };
  twitter->AddConsent("/oauth/authorize", std::bind_front(&TTwitter::Ask, logins),
                      std::bind_front(&TTwitter::Decide, logins));
  twitter->Server.Get("/oauth/request_token", with(&TTwitter::IssueRequestToken))
      .Get("/oauth/access_token", with(&TTwitter::IssueAccessToken))
      .Get("/1.1/account/verify_credentials.json", twitter->Serialized(logins->Authorized(VerifyCredentials)))
      .Get("/1.1/statuses/home_timeline.json", twitter->Serialized(logins->Authorized(HomeTimeline)));
  twitter->Server.Start();
  Hosts.Twitter.Api = twitter->Host();
  return twitter;
}

}  // namespace webapp
