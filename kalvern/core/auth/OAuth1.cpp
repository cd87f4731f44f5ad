// OAuth 1.0a with HMAC-SHA1 (RFC 5849).
#include <algorithm>

#include "kalvern/core/VOVizodBase.h"
#include "kalvern/platform/system/Crypto.h"

namespace kalvern {
namespace {

constexpr std::string_view OAuthNames[] = {"oauth_consumer_key", "oauth_nonce",    "oauth_signature_method",
                                           "oauth_timestamp",    "oauth_token",    "oauth_version",
                                           "oauth_verifier",     "oauth_signature"};

/// The encoding of bases and keys. Unlike URLEncode it leaves "~", or the service would sign other bytes.
std::string ForSigning(std::string_view text) {
  return PercentEncode(text, [](char c) { return IsAlphanumeric(c) || IsOneOf(c, "-._~"); });
}

std::string Base(std::string_view method, std::string_view url, std::string_view params) {
  return UpperCase(method) + '&' + ForSigning(url) + '&' + ForSigning(params);
}

using TEncoder = std::string (*)(std::string_view);

std::string Unchanged(std::string_view text) { return std::string(text); }

/// The entries name=value, each encoded, and sorted by their encoded texts unless they keep their order.
std::string Entries(const TStrings& params, std::string_view delimiter, bool sorted, TEncoder encodeName,
                    TEncoder encodeValue) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& line : params) {
    pairs.emplace_back(encodeName(TStrings::NameOf(line)), encodeValue(TStrings::ValueOf(line)));
  }
  if (sorted) std::ranges::sort(pairs);
  std::vector<std::string> entries;
  entries.reserve(pairs.size());
  for (const auto& [name, value] : pairs) entries.push_back(name + '=' + value);
  return Join(entries, delimiter);
}

}  // namespace

void TVOVizodBase::AddOAuthRequestParams(const std::string& AppKey, const std::string& AccessToken, std::string& TS,
                                         std::string& Nonce) {
  AddOAuthRequestParams(AppKey, AccessToken);
  TS = RequestParams.Value("oauth_timestamp");
  Nonce = RequestParams.Value("oauth_nonce");
}

void TVOVizodBase::AddOAuthRequestParams(const std::string& AppKey, const std::string& AccessToken) {
  RequestParams = OAuthParams(AppKey, AccessToken);
  RequestParams.SetValue("oauth_verifier", FOAuth_Verifier);
}

TStringList TVOVizodBase::OAuthParams(std::string_view AppKey, std::string_view Token, std::string_view Verifier) {
  TStringList params;
  params.SetValue("oauth_consumer_key", AppKey);
  params.SetValue("oauth_nonce", GenerateNonce());
  params.SetValue("oauth_signature_method", "HMAC-SHA1");
  params.SetValue("oauth_timestamp", GenerateTimeStamp());
  params.SetValue("oauth_token", Token);
  params.SetValue("oauth_verifier", Verifier);
  params.SetValue("oauth_version", "1.0");
  return params;
}

void TVOVizodBase::RemoveOAuthRequestParams() {
  for (const auto name : OAuthNames) RequestParams.SetValue(name, "");
}

std::string TVOVizodBase::GenerateNonce() { return Hex(RandomBytes(16)); }

std::string TVOVizodBase::RequestParamText() const { return Join(RequestParams, "&"); }

std::string TVOVizodBase::SignURL(const std::string& url) const {
  return RequestParams.Count() == 0 ? url : url + '?' + RequestParamText();
}

std::string TVOVizodBase::EncodeParams(const TStrings& Params, std::string_view Delimiter, bool FormEncode,
                                       bool Quote) {
  if (Quote) {
    return Entries(Params, Delimiter, false, Unchanged,
                   [](std::string_view value) { return '"' + std::string(value) + '"'; });
  }
  const auto encode = FormEncode ? HTTPEncode : URLEncode;
  return Entries(Params, Delimiter, true, encode, encode);
}

std::string TVOVizodBase::GetOAuthSigBase(std::string_view URL, std::string_view /*Key*/,
                                          std::string_view Method) const {
  return Base(Method, URL, RequestParamText());
}

std::string TVOVizodBase::GenerateSignatureBase(std::string_view url, std::string_view /*consumerKey*/,
                                                std::string_view httpMethod, std::string_view /*timeStamp*/,
                                                std::string_view /*nonce*/, std::string_view /*signatureType*/,
                                                std::string_view params) {
  return Base(httpMethod, url, ReplaceAll(params, "%7E", "~"));  // as EncodeParams writes it
}

std::string TVOVizodBase::GetSignature(std::string_view url, std::string_view appsecret, std::string_view tokensecret) {
  return OAuthEncryptHMACSha1(url, ForSigning(appsecret) + '&' + ForSigning(tokensecret));
}

std::string TVOVizodBase::OAuthEncryptHMACSha1(std::string_view Data, std::string_view Key) {
  return Base64(HMACSha1(Data, Key));
}

std::vector<std::uint8_t> TVOVizodBase::EncryptHMACSha1(std::string_view Input, std::string_view Key) {
  const auto digest = HMACSha1(Input, Key);
  return {digest.begin(), digest.end()};
}

std::string TVOVizodBase::GetOAuthHeader(std::string_view AppKey, std::string_view AccessToken, std::string_view TS,
                                         std::string_view Nonce, std::string_view Sig) {
  return TPartHeader(R"(OAuth oauth_consumer_key="{}",oauth_signature_method="HMAC-SHA1",oauth_timestamp="{}",)"
                     R"(oauth_nonce="{}",oauth_signature="{}",oauth_version="1.0",oauth_token="{}")"
                     "\r\n",
                     URLEncode(AppKey), TS, Nonce, URLEncode(Sig), URLEncode(AccessToken))
      .Text();
}

bool TVOVizodBase::ParseTokens(std::string_view jsonresult, std::string& Token, std::string& Secret) {
  const auto field = [&](std::string_view start) {
    const auto rest = Contains(jsonresult, start) ? jsonresult.substr(jsonresult.find(start) + start.size()) : "";
    return std::string(rest.substr(0, rest.find('&')));
  };
  Token = field("oauth_token=");
  Secret = field("oauth_token_secret=");
  return !Token.empty() && !Secret.empty();
}

std::string TVOVizodBase::SignRequestParams(std::string_view Verb, const TAddress& Address,
                                            std::string_view TokenSecret) const {
  const TURLParts url(Address.Text());
  const auto base = Base(Verb, url.Origin().append(url.Resource.substr(0, url.Resource.find('?'))),
                         Entries(RequestParams, "&", true, ForSigning, ForSigning));
  return GetSignature(base, App.Secret(), TokenSecret);
}

TCoreCloudHeader TVOVizodBase::OAuthHeader(std::string_view Signature) const {
  const auto value = [&](const char* name) { return RequestParams.Value(name); };
  return {"Authorization", GetOAuthHeader(value("oauth_consumer_key"), value("oauth_token"), value("oauth_timestamp"),
                                          value("oauth_nonce"), Signature)};
}

TAddress TVOVizodBase::WithRequestParams(TAddress Address, std::string_view Signature, bool Encode) const {
  Address.Add("?");
  for (const auto& line : RequestParams) {
    const auto value = TStrings::ValueOf(line);
    Address.Add("{}={}&", Encoded(TStrings::NameOf(line)), Encode ? Encoded(value) : TWireValue(value));
  }
  return Address.Add("oauth_signature={}", Encoded(Signature));
}

TStringList TVOVizodBase::RequestOAuthToken(const TAddress& SignedAddress) {
  const auto answer = SendGet(SignedAddress);
  TStringList fields;
  for (const auto& field : FormFields(answer.Body)) fields.Add(URLDecode(field));
  const bool granted =
      answer.Ok() && !fields.Value("oauth_token").empty() && !fields.Value("oauth_token_secret").empty();
  return granted ? fields : TStringList();
}

}  // namespace kalvern
