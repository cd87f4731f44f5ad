/*
 * Checks OAuth 1 signing in two ways: assembled step by step from the public methods, and through
 * the calls that TSigner opens up. Parameters collect in Component.RequestParams; the signature is
 * computed while the oauth_ ones are among them, and the signatures of the requests sent are
 * verified at the end.
 */
#include "tests/support/ServiceTest.h"

namespace kalvern::test {
namespace {

/// With the signer's parts that the services use.
struct TSigner : TCloudBaseIW {
  using TCloudBaseIW::SignRequestParams, TCloudBaseIW::WithRequestParams;
  using TCloudBaseIW::TCloudBaseIW;
};

using Signing = ServiceTest<TSigner>;

TEST_F(Signing, VerifiesWhenAssembledFromThePublicPieces) {
  const auto url = Service.Local("https://api.example/~me/status");
  std::string timestamp, nonce;
  // Adds the oauth_ parameters and gives back the timestamp and nonce, which the header below must
  // repeat exactly as signed.
  Component.AddOAuthRequestParams("KEY", "acc3ss", timestamp, nonce);
  Component.RequestParams.SetValue("status", "~*+ 😀" + Tricky);
  // Added unsorted; the body is expected in the order a, a b, a-b, since a space sorts before a
  // hyphen.
  Component.RequestParams.SetValue("a-b", "2");
  Component.RequestParams.SetValue("a", "1");
  Component.RequestParams.SetValue("a b", "3");
  const auto params = Component.EncodeParams(Component.RequestParams, "&", false, false);
  const auto signature = Component.GetSignature(Component.GenerateSignatureBase(url, "", "post", "", "", "", params),
                                                "s3cret", "acc3ss-s3cret");
  // Only after signing: the oauth_ parameters belong under the signature but travel in the header,
  // not in the body.
  Component.RemoveOAuthRequestParams();

  // HMAC-SHA1 gives 20 bytes, whose Base64 text ends in one =, hence the %3D that closes the
  // signature.
  Service.Expect("POST https://api.example/~me/status")
      .Headers(
          {R"(Authorization: OAuth oauth_consumer_key="KEY",oauth_signature_method="HMAC-SHA1",oauth_timestamp=")" +
               timestamp + R"(",oauth_nonce=")" + nonce +
               R"(",oauth_signature="<*>%3D",oauth_version="1.0",oauth_token="acc3ss")",
           FormHeader})
      .Body("a=1&a+b=3&a-b=2&status=%7E*%2B+%F0%9F%98%80<*>");
  std::string answer;
  Component.HttpsPost(Component.ExtractServer(url), Component.RemoveServer(url),
                      {{"Authorization", Component.GetOAuthHeader("KEY", "acc3ss", timestamp, nonce, signature)},
                       {"Content-Type", "application/x-www-form-urlencoded"}},
                      Component.EncodeParams(Component.RequestParams, "&", true, false), answer);

  Component.AddOAuthRequestParams("KEY", "");
  const auto base = Component.GetOAuthSigBase(url, "", "get");
  // Encoded before it is stored, because Base64 text may contain +, / and =.
  Component.RequestParams.SetValue("oauth_signature", Component.URLEncode(Component.GetSignature(base, "s3cret", "")));
  Service.Expect(
      "GET "
      "https://api.example/~me/status?oauth_consumer_key=KEY&oauth_nonce=<*>&oauth_version=1.0&oauth_signature=<*>");
  Component.HttpsGet(Component.SignURL(url));
  ExpectValidSignatures();
}

TEST_F(Signing, SignsEachNameAndValueAsItTravels) {
  const auto address = WholeAddress(Service.Local("https://api.example/r"));
  Component.AddOAuthRequestParams("KEY", "acc3ss");
  // The length 7 keeps the zero byte, which has to arrive as %00; without it the text would end
  // after x.
  Component.RequestParams.Add(std::string("a b=x\0y", 7));
  Component.RequestParams.Add("a=%");
  Service.Expect("GET https://api.example/r?<*>&a%20b=x%00y&a=%25&oauth_signature=<*>");
  Component.SendGet(
      Component.WithRequestParams(address, Component.SignRequestParams("GET", address, "acc3ss-s3cret"), true));
  ExpectValidSignatures();
}

TEST_F(Signing, HasPiecesThatStandAlone) {
  EXPECT_THAT(Component.GenerateNonce(),
              testing::AllOf(testing::MatchesRegex("[0-9A-F]{32}"), testing::Ne(Component.GenerateNonce())));
  EXPECT_EQ(Component.Base64Encode(Component.EncryptHMACSha1("what do ya want for nothing?", "Jefe")),
            "7/zfauXrL6LSdBbV8YTfnCWafHk=");  // RFC 2202
  EXPECT_EQ(Component.EncodeParams({"b=2", "a=x y"}, ",", false, true), R"(b="2",a="x y")");

  Component.AddOAuthRequestParams("KEY", "");
  Component.RequestParams.Add("mine=1");
  Component.RemoveOAuthRequestParams();
  EXPECT_EQ(Component.RequestParamText(), "mine=1");

  std::string token, secret;
  EXPECT_TRUE(Component.ParseTokens("oauth_token_secret=S%2B&oauth_token=T&x=1", token, secret));
  // The two values are found in either order and stay escaped: S%2B is not turned into S+.
  EXPECT_EQ(token + secret, "TS%2B");
  // A token without its secret is not enough.
  EXPECT_FALSE(Component.ParseTokens("oauth_token=T", token, secret));
}

}  // namespace
}  // namespace kalvern::test
