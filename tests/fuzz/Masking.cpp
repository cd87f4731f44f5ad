#include "kalvern/core/transport/Masking.h"

#include <time.h>

#include <algorithm>

#include "kalvern/core/wire/WireText.h"
#include "tests/fuzz/Fuzz.h"

namespace kalvern {
namespace {

/// A text made of pieces, and the same text as the mask must give it back: each secret value in asterisks.
struct TLine {
  std::string Text, Masked;

  void Add(std::string_view piece) { Text += piece, Masked += piece; }
  void Secret(std::string_view value) { Text += value, Masked += "***"; }
};

constexpr std::string_view SecretNames[] = {"access_token",  "accessToken",
                                            "ACCESS_TOKEN",  "oauth2_access_token",
                                            "oauth_token",   "oauth_token_secret",
                                            "refresh_token", "client_secret",
                                            "secret",        "auth",
                                            "readToken",     "key",
                                            "api_key",       "oauth_signature",
                                            "id_token",      "token",
                                            "password",      "PWD",
                                            "tempauth",      "authkey",
                                            "CVV2"};
/// Text that holds no secret, prose and the names of fields that are none among it; the mask must leave all of it.
constexpr std::string_view Filler[] = {"0",
                                       "42",
                                       " ",
                                       ".",
                                       "-",
                                       "(",
                                       ")",
                                       "[",
                                       "|",
                                       "!",
                                       "title",
                                       "plan",
                                       "monkey",
                                       "tokens=1",
                                       "key_id",
                                       "Basic",
                                       "OAuth",
                                       "Bearer",
                                       "of",
                                       "good news",
                                       "Authorization",
                                       "\r\n",
                                       "<b>",
                                       "</b>",
                                       "\"x\"",
                                       "'y'",
                                       "code",
                                       " code = 404 (Not Found)",
                                       " key = value ",
                                       " (token == null) ",
                                       " token =T ",
                                       " https://ann@h/x ",
                                       " https://h:443/a?b=c:d ",
                                       "==="};
constexpr std::string_view Openers[] = {"?", "&", " ", "(", "[", ">",       "\r\n", "\"",
                                        "'", ",", ";", ":", "#", "\\u0026", "\\n"};
constexpr std::string_view Ends[] = {"&", " ", "\"", "\r\n", "<", "\\u0026", "\\\""};
constexpr std::string_view Quotes[] = {"\"", "'", "\\\""};
constexpr std::string_view Blanks[] = {"", " ", "\r\n", "\n  "};
constexpr std::string_view Schemes[] = {"Bearer", "Basic", "OAuth", "bearer"};
constexpr std::string_view AddressSchemes[] = {"https", "http", "socks5h", "foo"};
constexpr std::string_view Hosts[] = {"h", "127.0.0.1:1", "[::1]:1080", "unknown.invalid"};

/// The characters of a token.
constexpr std::string_view TokenCharacters = "ABCXYZabcxyz0189-._~+/";

/// A secret value: no masked name can be read into it, and it holds only `characters`.
std::string Value(TChoices& choices, std::string_view characters) {
  std::string value = "z9";
  for (auto length = choices.Next(16); length > 0; --length) value += characters[choices.Next(characters.size())];
  return value;
}

std::string_view Name(TChoices& choices, bool field) {
  return field && choices.Next(8) == 0 ? "code" : choices.Of(SecretNames);
}

void AddField(TLine& line, TChoices& choices) {
  const auto opener = choices.Of(Openers);
  line.Add(opener), line.Add(Name(choices, true));
  if (choices.Next(2) == 0) {
    // A quoted value ends at its closing quote, and it alone may stand after blanks around the "=".
    const auto quote = choices.Of(Quotes);
    line.Add(choices.Of({"=", " = ", " =", "= "})), line.Add(quote);
    line.Secret(Value(choices, std::string(TokenCharacters) + (quote == "'" ? " ,;&|" : " ,;&|'"))), line.Add(quote);
    line.Add(choices.Of({"&", " ", "\"", "\r\n", "<", "\\u0026", "\\\"", ", user='ann'", "; ", "/>", ">"}));
  } else {
    line.Add("="), line.Secret(Value(choices, TokenCharacters));
    // After "(name=" or "[name=" a bare value ends at the closing parenthesis or bracket.
    const std::string_view closing = opener == "(" ? ")" : opener == "[" ? "]" : "";
    line.Add(!closing.empty() && choices.Next(2) == 0 ? closing : choices.Of(Ends));
  }
}

void AddAddress(TLine& line, TChoices& choices) {
  line.Add(choices.Of({" ", "'", "(", "\"", "URL "})), line.Add(choices.Of(AddressSchemes)), line.Add("://");
  line.Add(choices.Of({"ann", "a%40b", "u"})), line.Add(":"),
      line.Secret(Value(choices, "ABCXYZabcxyz0189-._~%!$'()*+,;=:"));
  line.Add("@"), line.Add(choices.Of(Hosts)), line.Add(choices.Of({"/x", "", "/r?alt=json", "'"}));
}

void AddEncodedField(TLine& line, TChoices& choices) {
  line.Add(choices.Of({"%3F", "%26"})), line.Add(Name(choices, true)), line.Add("%3D");
  line.Secret(Value(choices, TokenCharacters)), line.Add(choices.Of({"%26", "&", " "}));
}

void AddMember(TLine& line, TChoices& choices) {
  const auto quote = choices.Of(Quotes);
  line.Add(quote), line.Add(Name(choices, false)), line.Add(quote);
  line.Add(choices.Of(Blanks)), line.Add(":"), line.Add(choices.Of(Blanks));
  line.Add(quote), line.Secret(Value(choices, TokenCharacters)), line.Add(quote);
}

void AddElement(TLine& line, TChoices& choices) {
  const auto name = std::string(choices.Of({"", "ns:"})) + std::string(Name(choices, false));
  line.Add("<" + name), line.Add(choices.Of({">", " type=\"t\">", "\r\n a='1'>"}));
  line.Secret(Value(choices, TokenCharacters)), line.Add("</" + name + ">");
}

void AddAuthorization(TLine& line, TChoices& choices) {
  const auto scheme = choices.Of(Schemes);
  const auto padding = scheme == "Basic" ? choices.Of({"", "=", "=="}) : "";
  if (choices.Next(2) == 0) {
    line.Add(choices.Of({"\r\n", "\r\nProxy-"})), line.Add("Authorization:"), line.Add(choices.Of({"", " "}));
    line.Add(scheme), line.Add(" "),
        line.Secret(Value(choices, std::string(TokenCharacters) + "|>=&()") + std::string(padding));
    line.Add(choices.Of({"\r\n", ", x", "; x", " x"}));
  } else {
    const auto quote = choices.Of(Quotes);
    line.Add(quote), line.Add("Authorization"), line.Add(quote), line.Add(choices.Of(Blanks)), line.Add(":");
    line.Add(quote), line.Add(scheme), line.Add(" "),
        line.Secret(Value(choices, std::string(TokenCharacters) + "|") + std::string(padding));
    line.Add(quote);
  }
}

/// The seconds of this thread's processor time so far, which other work on a busy machine does not stretch.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

/// The fewest seconds that masking `text` repeated up to `size` bytes takes.
double MaskingSeconds(std::string_view text, std::size_t size) {
  std::string repeated;
  while (repeated.size() < size) repeated += text;
  auto fewest = 1e9;
  for (int round = 0; round < 3; ++round) {
    const auto start = ThreadSeconds();
    MaskCredentials(repeated);
    fewest = std::min(fewest, ThreadSeconds() - start);
  }
  return fewest;
}

/// Whether masking a text sixteen times as long takes about sixteen times as long, as it must whatever the text
/// holds. The bound is four times as loose, while a search that runs to the end of the text from each of its forms
/// takes 256 times as long.
bool IsLinear(std::string_view text) {
  if (text.empty()) return true;
  return MaskingSeconds(text, 128 << 10) <= 64 * MaskingSeconds(text, 8 << 10) + 0.002;
}

}  // namespace

void Fuzz(const std::string& input) {
  // The input read as a recipe: filler that the mask must leave, and secrets in each form, which it must hide.
  TChoices choices(input);
  TLine line;
  while (choices.More()) {
    switch (choices.Next(7)) {
      case 0:
        for (auto count = choices.Next(6); count > 0; --count) line.Add(choices.Of(Filler));
        break;
      case 1:
        AddField(line, choices);
        break;
      case 2:
        AddEncodedField(line, choices);
        break;
      case 3:
        AddMember(line, choices);
        break;
      case 4:
        AddElement(line, choices);
        break;
      case 5:
        AddAddress(line, choices);
        break;
      default:
        AddAuthorization(line, choices);
    }
  }
  Require(MaskCredentials(line.Text) == line.Masked);
  // A timed check costs hundreds of plain ones, so it runs on one input in 32.
  if (input.size() % 32 == 0) Require(IsLinear(line.Text) && IsLinear(input));

  // The input read as text: no other value of a request or an answer, and no character of the token's own, lets the
  // token show. A text that spells the token outside the value (a builder drops a NUL, say) proves nothing.
  constexpr std::string_view Mark = "s3cret";
  MaskCredentials(input);
  const auto hides = [&](const auto& build) {
    return Contains(build("x"), Mark) || !Contains(MaskCredentials(build(Mark)), Mark);
  };
  // No value begins with "=", which "==" in prose and code is; an address builder leaves it as it is.
  Require(input.starts_with('=') || hides([&](std::string_view token) {
            return TAddress("/{}?q={}&access_token={}{}", input, input, input, token).Text();
          }));
  // A quoted value ends with the element that holds it, at "</", which no token holds.
  Require(Contains(input, "</") || hides([&](std::string_view token) {
            return TJSONText(R"({"a":"{}","access_token":"{}{}"})", input, input, token).Text();
          }));
  Require(hides([&](std::string_view token) {
    return TXMLText("<a>{}</a><accessToken>{}{}</accessToken>", input, input, token).Text();
  }));
  Require(hides([&](std::string_view token) { return input + "\r\nAuthorization: Bearer " + std::string(token); }));
}

}  // namespace kalvern
