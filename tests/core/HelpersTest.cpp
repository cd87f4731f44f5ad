#include <filesystem>
#include <locale>

#include "kalvern/core/transport/Masking.h"
#include "kalvern/core/wire/MemberReader.h"
#include "tests/support/ServiceTest.h"

namespace kalvern::test {
namespace {

using B = TVOVizodBase;

void ExpectTexts(std::initializer_list<std::pair<std::string, std::string>> cases) {
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(Texts, EachEncoderKeepsItsOwnCharacters) {
  ExpectTexts({
      {B::URLEncode("a b~c/dä"), "a%20b%7Ec%2Fd%C3%A4"},
      {B::URLEncodeSlash("a b~c/d"), "a%20b%7Ec/d"},
      {B::URLEncodeTilde("a b~c/ä€ā😀"), "a%20b~c%2F%E4%20AC%101%D83D%DE00"},
      {B::HTTPEncode({"a b*c~@+\0x", 10}), "a+b*c%7E@%2B"},
      {B::SpaceEncode("my file&"), "my%20file&"},
      {B::FormatRFC2822("a+b/"), "a-b_"},
      {B::URLDecode("a%2Fb%2fc+%C3%A4%zz!%4"), "a/b/c+ä!4"},
      {B::URLDecode("a%00b"), "a"},
      {Encode64("Ma"), "TWE="},
      {Decode64("TWFuTWE=TWFu"), "ManMa"},
  });
}

TEST(Texts, AreTakenApart) {
  TStringList pieces;
  Split(',', "a,,b,", pieces);
  EXPECT_EQ(pieces, (TStringList{"a", "", "b", ""}));
  EXPECT_EQ(std::tuple(B::StrToIntT("12x"), B::StrToIntT("3000000000"), B::StrToInt64T("18446744073709551615")),
            std::tuple(0, 0, UINT64_MAX));
  ExpectTexts({
      {B::ExtractServer("https://me:pw@host:8443/x/@y"), "host:8443"},
      {B::RemoveServer("https://me:pw@host:8443/x/@y"), "/x/@y"},
      {B::ExtractServer("host/a@b/c"), "host"},
      {B::AddSlash("") + B::AddSlash("a/") + B::AddSlash("b") + B::RemoveTrailingSlash("c//"), "a/b/c/"},
      {B::HTMLStrip("a<br>b<i>c</i><Hr>1<2"), "a\r\nbc\r\n1<2"},
      {B::GetMimeType("dir.pdf/Sea.JPG") + ' ' + B::GetMimeType("dir.pdf/none"), "image/jpeg application/octet-stream"},
  });
}

// The error bodies as each service's reference documents them.
TEST(ServiceWords, AreReadFromTheCommonErrorBodies) {
  const std::vector<std::pair<std::string, TServiceWords>> rows = {
      // Google's error guides for Calendar and Drive
      {R"({"error":{"errors":[{"domain":"usageLimits","reason":"dailyLimitExceeded","message":"Daily Limit Exceeded"}],)"
       R"("code":403,"message":"Daily Limit Exceeded"}})",
       {"dailyLimitExceeded", "Daily Limit Exceeded"}},
      // Facebook's Graph error handling
      {R"({"error":{"message":"(#4) Application request limit reached","type":"OAuthException","is_transient":true,)"
       R"("code":4}})",
       {"OAuthException", "(#4) Application request limit reached"}},
      // OneDrive's error page
      {R"({"error":{"code":"quotaLimitReached","message":"The user's drive is full."}})",
       {"quotaLimitReached", "The user's drive is full."}},
      // Google's newer APIs, and a bare one whose code is the status again
      {R"({"error":{"code":503,"message":"The service is currently unavailable.","status":"UNAVAILABLE"}})",
       {"UNAVAILABLE", "The service is currently unavailable."}},
      {R"({"error":{"code":500,"message":"Backend Error"}})", {"", "Backend Error"}},
      // OAuth 2.0 token endpoints
      {R"({"error":"invalid_grant","error_description":"Token has been revoked."})",
       {"invalid_grant", "Token has been revoked."}},
      // Twitter's error codes
      {R"({"errors":[{"code":88,"message":"Rate limit exceeded"}]})", {"88", "Rate limit exceeded"}},
      // LinkedIn's and Amazon Cloud Drive's response codes
      {R"({"message":"Throttle limit for calls to this resource is reached.","status":403})",
       {"", "Throttle limit for calls to this resource is reached."}},
      {R"({"code":"rate_limit_exceeded","message":"Request rate limit exceeded"})",
       {"rate_limit_exceeded", "Request rate limit exceeded"}},
      {"<html><body>Service Unavailable</body></html>", {}},
      {"[1,2]", {}},
      {"", {}},
  };
  for (const auto& [body, words] : rows) EXPECT_EQ(CommonWords({403, body}), words) << body;
}

TEST(JsonHelpers, NeverFailOnAMissingMember) {
  const auto object = TJSONValue::Parse(R"({"text":"5","big":5000000000,"half":2.5,"none":null,"yes":true})");
  ExpectTexts({
      {B::GetJSONProp(object, "none") + B::GetJSONProp(object, "yes") + B::GetJSONProp(object, "absent"), "nulltrue"},
      {B::GetJSONProp(R"({"a":"Zoë"})", "a") + B::GetJSONProp("<html>", "a"), "Zo?"},
      {B::CleanUpJSON("ab{\"x\":{}}cd"), "{\"x\":{}}"},
      {B::FixupJSON("{\r\n\t\"a\": 1}"), "{\"a\": 1}"},
      {B::JSONEscape("\\\"\t\n\r\x01/ä"), R"(\\\"\t\n\r\u0001/ä)"},
  });
  EXPECT_EQ(
      std::tuple(B::GetJSONInt(object, "text"), B::GetJSONInt(object, "half"), B::GetJSONInt64(object, "big"),
                 B::GetJSONDouble(object, "half"), B::GetJSONDouble(TJSONValue::Parse(R"({"tiny":-1e-999})"), "tiny")),
      std::tuple(0, 2, 5000000000, 2.5, 0));
  EXPECT_THROW(StrTo<double>("1e999"), EConvertError);
  EXPECT_THROW(B::GetJSONInt(object, "big"), EConvertError);
  EXPECT_THROW(GetObjectItem(object, 5), EListError);
}

TEST(JsonHelpers, WriteAPointInEveryLocale) {
  struct TCommas : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
  };
  const auto before = std::locale::global({std::locale::classic(), new TCommas});
  ExpectTexts({{B::JSONToStrNum("1,2.5"), "1.2,5"},
               {B::StrNumToJSON("1.2,5"), "1,2.5"},
               {B::FloatToJSON(12.5), "12.5"},
               {B::FloatToJSON(0.1 + 0.2), "0.3"},
               {B::FloatToJSON(0.00001), "0.00001"},
               {B::FloatToJSON(-0.00005), "-0.00005"},
               {B::FloatToJSON(0.0000099999), "9.9999E-6"},
               {B::FloatToJSON(1e-6), "1E-6"},
               {B::FloatToJSON(999999999999999), "999999999999999"},
               {B::FloatToJSON(1e15), "1E15"},
               {B::FloatToJSON(-1.25e300), "-1.25E300"}});
  std::locale::global(before);
}

TEST(Dates, AreReadAndWrittenByPosition) {
  const TDateTime time(2014, 3, 5, 7, 8, 9);
  ExpectTexts({{B::DateTimeToIso(time), "20140305T070809"},
               {B::DateTimeToIsoDelimited(time), "2014-03-05T07:08:09.000Z"},
               {B::DateToWL(time), "2014-03-05T00:00:00Z"}});
  EXPECT_EQ(B::IsoToDateTime("2014-03-05T07:08:09.123+02:00"), time);
  EXPECT_EQ(B::IsoToDateTime(""), TDateTime(1, 1, 1));
  EXPECT_EQ(B::LongDateStrToDateTime("Wed Mar 05 07:08:09 +0000 2014"), time);
  EXPECT_EQ(B::MSecToTime(86'400'000).Days(), 25570);
  EXPECT_EQ(B::MSecToTime(-62'135'596'800'000), TDateTime(1, 1, 1));
  for (const std::int64_t beyond : {-62'135'596'800'001, 253'402'300'800'000, INT64_MAX, INT64_MIN}) {
    EXPECT_EQ(B::MSecToTime(beyond), TDateTime()) << beyond;
  }
  EXPECT_EQ(TDateTime::FromDays(time.Days()), time);
  EXPECT_THROW(B::IsoToDateTime("2014-02-30T10:00:00"), EConvertError);
  EXPECT_THROW(B::EpochToTime("9223372036854775807"), EConvertError);
}

TEST(Dates, NameTheInstantMeantInEveryZone) {
  const TDateTime january(2014, 1, 15, 12), july(2014, 7, 15, 12);
  const struct {
    const char* Zone;
    TDateTime Now, Local;
    const char* Written;
  } cases[] = {
      {"Asia/Kolkata", july, january, "2014-01-15T12:00:00+05:30"},
      {"America/St_Johns", january, january, "2014-01-15T12:00:00-03:30"},
      {"Europe/Brussels", july, january, "2014-01-15T13:00:00+02:00"},
      {"Europe/Brussels", january, {2014, 3, 30, 1, 30}, "2014-03-30T01:30:00+01:00"},  // just before the shift
      {"Europe/Brussels", january, {2014, 3, 30, 3, 30}, "2014-03-30T02:30:00+01:00"},
      {"Australia/Lord_Howe", july, january, "2014-01-15T11:30:00+10:30"},  // shifts by half an hour
  };
  for (const auto& [zone, now, local, written] : cases) {
    const TFixedTime fixed(zone, now);
    EXPECT_EQ(B::DateTimeToWL(B::DateTimeToDaylightSavings(local)), written);
  }
  const TFixedTime fixed("Europe/Brussels", july);
  EXPECT_EQ(B::GenerateTimeStamp(), "1405425600");
  EXPECT_EQ(B::DateTimeToMSec({1970, 1, 1, 1, 0, 1}), "1");
  EXPECT_EQ(B::IsoToDateTime("2014-01-15T12:00:00Z", false), TDateTime(2014, 1, 15, 13));

  // A time that names its instant goes back as it came, in either case; one that does not gets the offset of now.
  for (const auto& [read, written] : {std::pair{"2014-01-15t12:00:00z", "2014-01-15t12:00:00z"},
                                      {"2014-01-15T12:00:00-03:30", "2014-01-15T12:00:00-03:30"},
                                      {"2014-01-15T12:00:00", "2014-01-15T13:00:00+02:00"}}) {
    TTimeAsRead time;
    EXPECT_EQ(time.Write(time.Read(read)), written);
  }
}

TEST(MemberReader, SetsAFlagThatIsPresentEvenAsNull) {
  for (const auto& [object, flag] : {std::pair{R"({"f":true})", true},
                                     {R"({"f":null})", false},
                                     {R"({"f":"true"})", false},
                                     {R"({"g":false})", true}}) {
    bool target = true;
    MemberReader(TJSONValue::Parse(object)).Keeping().Read("f", target);
    EXPECT_EQ(target, flag) << object;
  }
}

TEST(WireText, EscapesEachValueForItsPlace) {
  ExpectTexts({
      {TAddress("/{}/{}?q={}&e={}", Tricky, "..", Tricky, Encoded("a/~")).Text(),
       '/' + TrickyInPath + "/%2E%2E?q=" + TrickyInQuery + "&e=a%2F%7E"},
      {TAddress("{}/{}?t={}&n={}{}", Path("/a b/../c?"), EncodedPath("~/x"), AsSent("EC%2d1&x"), 1e20, true).Text(),
       "/a%20b/%2E%2E/c%3F/%7E/x?t=EC%2d1%26x&n=1E20true"},
      {TAddress("/?back={}", TAddress("https://a/?b=1&c")).Text(), "/?back=https://a/?b=1%26c"},
      {TForm("a={}&b={}", Tricky, "John Doe").Text(), "a=" + TrickyInForm + "&b=John Doe"},
      {TJSONText(R"({"a":"{}","b":{}})", Tricky, TJSONText(R"(["{}"])", "{}")).Text(),
       R"({"a":")" + TrickyInJSON + R"(","b":["{}"]})"},
      {TJSONText(R"({"a":{{},"b":"{}","c":"{{{}"})", "{}", "x").Text(), R"({"a":{},"b":"{}","c":"{x"})"},
      {TAddress("/{{?q={}", "{").Text(), "/{?q=%7B"},
      {TXMLText("<a b='{}' c=\"{}\">{}{}</a>", "'\"\n", "'\"", "<'&\r\n\x01%", Encoded("5%")).Text(),
       "<a b='&#39;\"&#10;' c=\"'&#34;\">&lt;'&amp;&#13;\n%5&#37;</a>"},
      {TXMLText("<![CDATA[{}]]>", "<b>]]>").Text(), "<![CDATA[<b>]]]]><![CDATA[>]]>"},
      {TMultipart().File("f", "dir/a\"\r\nä\\", "").Text(),
       "Content-Disposition: form-data; name=\"f\"; filename=\"a%22%0D%0Aä\\\\\"\r\n\r\n"},
  });
}

TEST(Masking, HidesTheValueOfEachSecretName) {
  for (const std::string name : {"access_token",
                                 "oauth2_access_token",
                                 "oauth_token",
                                 "oauth_token_secret",
                                 "refresh_token",
                                 "client_secret",
                                 "secret",
                                 "auth",
                                 "readToken",
                                 "key",
                                 "api_key",
                                 "oauth_signature",
                                 "oauth_verifier",
                                 "id_token",
                                 "token",
                                 "prYvtoken",
                                 "authentication_token",
                                 "accessToken",
                                 "refreshToken",
                                 "AccessToken",
                                 "sessionToken",
                                 "apiKey",
                                 "password",
                                 "PWD",
                                 "SIGNATURE",
                                 "ACCT",
                                 "CVV2",
                                 "tempauth",
                                 "authkey"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(MaskCredentials("a=1&" + name + "=T&b=2"), "a=1&" + name + "=***&b=2");
    EXPECT_EQ(MaskCredentials(R"({")" + name + R"(":"T","b":2})"), R"({")" + name + R"(":"***","b":2})");
    EXPECT_EQ(MaskCredentials("<" + name + ">T</" + name + ">"), "<" + name + ">***</" + name + ">");
  }
  EXPECT_EQ(MaskCredentials("code=T"), "code=***");
}

/// Each text as the log holds it, without its time stamp and line end.
class TLogged {
 public:
  TLogged() { Component.SetLogFileName(Folder.Path("log")), Component.Logging = true; }

  std::string operator()(std::string_view text) {
    std::filesystem::remove(Folder.Path("log"));
    Component.Log(text);
    const auto line = Folder.Read("log");
    return line.size() < 18 ? "(no line)" : line.substr(16, line.size() - 18);
  }

 private:
  TScratchFolder Folder;
  TVOVizodBase Component;
};

TEST(Log, MasksEverySecretValue) {
  TLogged logged;
  for (const auto& [text, expected] : std::initializer_list<std::pair<std::string, std::string>>{
           {"GET: /a?access_token=T&alt=json&key=K monkey=1&country-code=us",
            "GET: /a?access_token=***&alt=json&key=*** monkey=1&country-code=us"},
           {"RESULT:oauth_token=T&oauth_token_secret=S\r\ncode=C",
            "RESULT:oauth_token=***&oauth_token_secret=***\r\ncode=***"},
           {"tempauth=T&authkey=K (access_token=T)", "tempauth=***&authkey=*** (access_token=***)"},
           // A field right after a tag or a bracket; an unclosed quote ends at the element.
           {"<p>token=T</p><body>access_token=T&expires=3600</body> [token=T] [pwd=T&x=1]",
            "<p>token=***</p><body>access_token=***&expires=3600</body> [token=***] [pwd=***&x=1]"},
           {R"(<p>token="T</p><p>secret='T</p>)", R"(<p>token="***</p><p>secret='***</p>)"},
           {R"(refresh_token = "T" token= 'T' secret ="a b")", R"(refresh_token = "***" token= '***' secret ="***")"},
           // A quoted value ends at its closing quote before the end of its tag too.
           {R"(<feed><entry refresh_token = "T"/></feed><e token='T'>x</e>)",
            R"(<feed><entry refresh_token = "***"/></feed><e token='***'>x</e>)"},
           {"key='Shoe size'&x=1", "key='***'&x=1"},
           // A quoted value ends at its closing quote, also before the punctuation of prose.
           {"sign-in refused: password='correct horse battery', user='ann'",
            "sign-in refused: password='***', user='ann'"},
           // The password of an address's user information, as the HTTP client quotes one.
           {"Cannot open URL https://ann:Us3rPassw0rd@unknown.invalid/x: Unsupported proxy scheme for "
            "'foo://pu:Pr0xy:Passw0rd@127.0.0.1:1'",
            "Cannot open URL https://ann:***@unknown.invalid/x: Unsupported proxy scheme for "
            "'foo://pu:***@127.0.0.1:1'"},
           {"ftp://a%40b:p%40ss;x=1@h/r?key=K socks5h://u:pw@[::1]:1080",
            "ftp://a%40b:***@h/r?key=*** socks5h://u:***@[::1]:1080"},
           // No form reaches over the start of the next one.
           {"/a?next=https://h&access_token=T:x@y ?access_token='')x&b=1",
            "/a?next=https://h&access_token=*** ?access_token=***&b=1"},
           {R"(<a>pwd='</a><access_token>T', x</access_token> {"e":"pwd='","access_token":"T'"})",
            R"(<a>pwd='</a><access_token>***</access_token> {"e":"pwd='","access_token":"***"})"},
           {R"(<a>?pwd='\</a><accessToken>x'&T</accessToken> <a>"authkey":"</a><accessToken>x"T</accessToken>)",
            R"(<a>?pwd='***</a><accessToken>***</accessToken> <a>"authkey":"</a><accessToken>***</accessToken>)"},
           {"<key 'a'\r\nAuthorization: Bearer T\r\n>x</key>", "<key 'a'\r\nAuthorization: Bearer ***\r\n>x</key>"},
           {"<a>Authorization: OAuth T</a><accessToken>Authorization: OAuth T</accessToken>",
            "<a>Authorization: OAuth ***</a><accessToken>***</accessToken>"},
           {"https://app.test/back#access_token=T&state=1", "https://app.test/back#access_token=***&state=1"},
           {"/a?access_token=it's%20T&x=1 h%3Faccess_token%3Dit's", "/a?access_token=***&x=1 h%3Faccess_token%3D***"},
           {"url=https%3A%2F%2Fh%2Fa%3Faccess_token%3DT%26x%3D1 next",
            "url=https%3A%2F%2Fh%2Fa%3Faccess_token%3D***%26x%3D1 next"},
           {"url=h%3Fx%3D1%26refresh_token%3dT", "url=h%3Fx%3D1%26refresh_token%3d***"},
           // JSON members, in any quotes and layout, and JSON inside a JSON string
           {R"({"refresh_token" : "a\"b","code":"kept","token":5,"id_token":"cut)",
            R"({"refresh_token" : "***","code":"kept","token":5,"id_token":"***)"},
           {"{\"access_token\"\r\n:\"T\",\"refresh_token\":\n  \"R\"}",
            "{\"access_token\"\r\n:\"***\",\"refresh_token\":\n  \"***\"}"},
           {"{'access_token': 'T', 'authKey':'K'}", "{'access_token': '***', 'authKey':'***'}"},
           {R"({"error":"{\"access_token\":\"T\",\"x\":1}"})", R"({"error":"{\"access_token\":\"***\",\"x\":1}"})"},
           // Fields and headers that a JSON string quotes
           {R"({"next":"h?x=1\u0026access_token=T"} <a href="?x&amp;auth=T">)",
            R"({"next":"h?x=1\u0026access_token=***"} <a href="?x&amp;auth=***">)"},
           {R"({"error":"sent grant_type=refresh_token\u0026refresh_token=T\u0026client_id=1"})",
            R"({"error":"sent grant_type=refresh_token\u0026refresh_token=***\u0026client_id=1"})"},
           {R"({"error":"request:\naccess_token=T\tsent \"access_token=T\" x"})",
            R"({"error":"request:\naccess_token=***\tsent \"access_token=***\" x"})"},
           {R"({"url":"https:\/\/h\/a?access_token=T\/U\/"})", R"({"url":"https:\/\/h\/a?access_token=***"})"},
           {R"({"sent":"OAuth oauth_token=\"T\", oauth_nonce=\"n\""})",
            R"({"sent":"OAuth oauth_token=\"***\", oauth_nonce=\"n\""})"},
           // XML elements, also with a namespace or attributes
           {"<r><access_token>T</access_token><ns:oauth_token_secret>S</ns:oauth_token_secret></r>",
            "<r><access_token>***</access_token><ns:oauth_token_secret>***</ns:oauth_token_secret></r>"},
           {R"(<refresh_token type="t">T</refresh_token><a>?auth=T</a><b>1</b>)",
            R"(<refresh_token type="t">***</refresh_token><a>?auth=***</a><b>1</b>)"},
           // Authorization values: the credentials' own characters only
           {"Authorization: Bearer T.b-c_d~e+f/g==, x\r\nAuthorization: basic QWxhZGRpbg==\r\n",
            "Authorization: Bearer ***, x\r\nAuthorization: basic ***\r\n"},
           {R"(Authorization: Bearer Atza|IwEBIAbCdEf123 {"Authorization":"Bearer Atzr|IwEBIxyz987"})",
            R"(Authorization: Bearer *** {"Authorization":"Bearer ***"})"},
           {R"(Proxy-Authorization:OAuth T; {"Authorization": "Bearer T"} {\"authorization\":\"Basic T=\"})",
            R"(Proxy-Authorization:OAuth ***; {"Authorization": "Bearer ***"} {\"authorization\":\"Basic ***\"})"},
           {R"({"headers":{"Authorization":"Bearer T"}} {\"auth\":\"Bearer T\"})",
            R"({"headers":{"Authorization":"Bearer ***"}} {\"auth\":\"***\"})"},
           {R"(Authorization: OAuth oauth_token="T", oauth_signature="S%3D", oauth_nonce="n")",
            R"(Authorization: OAuth oauth_token="***", oauth_signature="***", oauth_nonce="n")"},
       }) {
    EXPECT_EQ(logged(text), expected) << text;
  }
}

TEST(Log, LeavesWhatIsNoSecret) {
  TLogged logged;
  for (const std::string text : {
           "monkey=1&country-code=us&tokens=2&key_id=3&access_token=&x==1",
           "<p>tokens=2</p>[key_id=3] [monkey=1]<b>token</b>[token] a>b=c",
           "%3Dx%26code \\u0026=1 (code)",
           // "code" is masked as a field only: as a JSON member or an XML element it is a status or an error's number.
           R"({"error":{"message":"Bad access_token","code":190},"token":5,"token_type":"bearer","tokens":"x"})",
           "<code>404</code><Keys>k</Keys><token></token><token type=\"t\"/><secrets>1</secrets>",
           "<feed><entry><title>Basic plan</title></entry><entry><title>Pro</title></entry></feed>",
           R"({"message":"Bearer of good news","note":"OAuth is how Basic apps get a Bearer token"})",
           "Bearer\r\nWWW-Authenticate: Bearer realm=\"api\", error=\"invalid_token\"\r\nAuthorization: OAuth "
           "realm=\"x\"",
           "Authorization: Bearer \r\nAuthorization: Basic",
           // Blanks around "=" open no bare value, and no value begins with "=".
           "HTTP status code = 404 (Not Found)",
           "Use key = value pairs; token =T",
           "if (token == null) return; if (token==null) return",
           // Addresses without a password.
           "https://ann@h/x https://h:443/a?b=c:d@e https://ann:@h/ mailto:ann:x@h",
       }) {
    EXPECT_EQ(logged(text), text);
  }
}

/// A component that sends its access token in the path of its addresses, where no name marks it, as some services
/// take it; its token test reads the user behind the token.
struct TTokenInPath : TCloudBaseIW {
  bool TestTokens() override { return SendGet(TAddress("{}bot{}/getMe", Trusted(Host), FToken_Access)).Ok(); }

  std::string Host;
};

class HeldCredentials : public ServiceTest<TTokenInPath> {
 protected:
  HeldCredentials() {
    Component.Host = Service.Local("https://api.example/");
    Component.FToken_Access = "acc3ss-t0ken-7f3K9qZ";
    Component.SaveTokens();  // as a sign-in earlier left them
  }
};

TEST_F(HeldCredentials, AreMaskedInEveryTextThatQuotesAnAddress) {
  std::string name;
  Component.OnDownloadProgress = [&](auto*, const std::string& fileName, auto, auto) { name = fileName; };
  Service.Otherwise({500, R"({"error":{"code":500,"message":"Backend Error"}})"});
  const std::string address = "https://api.example/bot***/getMe";
  const std::pair<std::function<std::string()>, std::string> places[] = {
      {[&] { return Component.TestTokens() ? "" : name; }, address},
      {[&] { return Thrown([&] { Component.HttpsGet("https://127.0.0.1:1/bot" + Component.FToken_Access); }); },
       "Cannot open URL https://127.0.0.1:1/bot***: Failed to connect<*>"},
      {[&] { return Thrown([&] { Component.Connect(); }); },
       "No answer on the tokens: HTTP 500: Backend Error from " + address},
  };
  for (const auto& [shown, expected] : places) EXPECT_THAT(Service.Public(shown()), Fits(expected));
}

TEST(Log, WritesStampedLinesForTheOwnerOnly) {
  const TScratchFolder folder;
  const TFixedTime fixed("Europe/Brussels", {2015, 1, 31, 8, 45, 12});
  folder.Write("user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + folder.Path() + "\"\n");
  setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
  TVOVizodBase component;
  component.Log("off");
  component.Logging = true;
  TMemoryStream stream("?secret=1");
  component.Log("tag:", stream);
  EXPECT_EQ(folder.Read("TVOVizodBase.LOG"), "20150131T094512:tag:?secret=***\r\n");
  EXPECT_EQ(std::filesystem::status(folder.Path("TVOVizodBase.LOG")).permissions(), std::filesystem::perms(0600));
  component.SetLogFileName(folder.Path("no/such/folder"));
  EXPECT_NO_THROW(component.Log("dropped"));
}

}  // namespace
}  // namespace kalvern::test
