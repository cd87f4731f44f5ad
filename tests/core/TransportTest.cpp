#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "kalvern/platform/classes/Finally.h"
#include "kalvern/platform/system/PrivateFiles.h"
#include "tests/support/ServiceTest.h"

namespace kalvern::test {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::FieldsAre;
using testing::Matcher;
using testing::StartsWith;
using TPositions = std::vector<std::int64_t>;

/// The size of the blocks in which a download reaches its file.
constexpr std::int64_t WriterBlock = 256 * 1024;

/// Bytes that differ from their neighbours, so that a block in the wrong place shows.
std::string Patterned(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  return bytes;
}

/// What `action` gives when it runs in a child process, whose changes to itself this process is spared.
std::string InChild(const std::function<std::string()>& action) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    const auto outcome = action();
    write(ends[1], outcome.data(), outcome.size());
    _exit(0);
  }
  close(ends[1]);
  std::string outcome;
  char bytes[256];
  for (ssize_t count = 0; (count = read(ends[0], bytes, sizeof bytes)) > 0;) outcome.append(bytes, count);
  close(ends[0]);
  waitpid(child, nullptr, 0);
  return outcome;
}

/// Makes the system call fail with ENOSYS, as a kernel without it or a container's filter does, for this process.
void Refuse(long call) {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog program{std::size(filter), filter};
  prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
  prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program);
}

/// The io_uring instances that this process holds open.
int Rings() {
  int rings = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    rings += std::filesystem::read_symlink(entry.path(), error) == "anon_inode:[io_uring]";
  }
  return rings;
}

class Transport : public ServiceTest<TCloudBaseIW> {
 protected:
  Transport() {
    Component.OnUploadProgress =
        Component.OnDownloadProgress = [this](auto*, const std::string& name, auto position, auto total) {
          Positions.push_back(position);
          Name = Service.Public(name);
          Total = total;
        };
  }

  std::string Post() {
    return Thrown([&] { Component.HttpsPost(Host, "/r", {}, "", Response); });
  }

  const std::string URL = Service.Local("https://a.example/r");
  const std::string Host = TTextHelpers::ExtractServer(URL);
  const std::string Line = " https://a.example/r";
  std::string Response, Name;
  TPositions Positions;
  std::int64_t Total = -1;
};

TEST_F(Transport, EachHostRequestHasItsVerbStatusesAndLogLines) {
  const TCoreCloudHeaders headers = {{"B", "2"}, {"A", ""}, {"Content-Length", "999"}};
  TMemoryStream stream("body");
  const struct {
    std::function<int()> Send;
    std::string Request, Read;
    TLines Log;
  } forms[] = {
      {[&] { return Component.HttpsPatch(Host, "/r", headers, "body", Response); },
       "PATCH" + Line,
       "401",
       {"HTTPS Patch: a.example/r", "HTTPS Patch RES:401", "HTTPS Patch RESULT:401"}},
      {[&] { return Component.HttpsPost(Host, "/r", headers, "body", Response, hcPatch); },
       "PATCH" + Line,
       "401402",
       {"HTTPS POST: a.example/r", "HTTPS POST RES:401", "HTTPS POST RESULT:401"}},
      {[&] { return Component.HttpsPost("name", Host, "/r", headers, stream, Response); },
       "POST" + Line,
       "401",
       {"HTTPS POST: a.example/r", "HTTPS POST RES:401", "HTTPS POST RESULT:401"}},
      {[&] { return Component.HttpsPut(Host, "/r", headers, "body", Response); },
       "PUT" + Line,
       "401",
       {"HTTPS PUT RES:401", "HTTPS PUT RESULT:401"}},
      {[&] { return Component.HttpsUpdate(Host, "/r", headers, "body", Response); },
       "PUT" + Line,
       "401402500",
       {"HTTPS POST: a.example/r", "HTTPS POST RES:401", "HTTPS POST RESULT:401"}},
      {[&] { return Component.HttpsDelete(Host, "/r", headers, "body", Response); },
       "DELETE" + Line,
       "401402500",
       {"HTTPS DELETE: a.example/r", "HTTPS DELETE RES:401", "HTTPS DELETE RESULT:401"}},
      {[&] { return Component.HttpPost(Host, "/r", headers, "body", Response); },
       "POST http://a.example/r",
       "401402500",
       {"HTTP POST: a.example/r", "HTTP POST RES:401", "HTTPS POST RESULT:401"}},
  };
  for (const auto& form : forms) {
    std::string read;
    for (const int status : {402, 500, 401}) {
      Service.Expect(form.Request).Headers({"B: 2", "A:"}).Body("body").Reply(status, std::to_string(status));
      EXPECT_EQ(form.Send(), status);
      read = status == 401 ? Response + read : read + Response;
    }
    EXPECT_EQ(read, form.Read) << form.Request;
    const auto log = LogLines();
    EXPECT_EQ(TLines(log.end() - std::ssize(form.Log), log.end()), form.Log);
  }
  EXPECT_THAT(Service.Requests()[0].Headers,
              ElementsAre("Host: " + Host, "User-Agent: " + Component.Agent, "B: 2", "A:", "Content-Length: 4"));
}

TEST_F(Transport, CarriesNothingFromOneRequestToTheNext) {
  Service.Expect("POST" + Line)
      .Headers({"Authorization: Basic dXNlcjpwdw=="})
      .Reply(200, std::string("a\0b", 3), {"Set-Cookie: id=1"});
  Component.HttpsPost(Host, "/r", "user", "pw", {}, "", Response);
  EXPECT_EQ(Response, std::string("a\0b", 3));
  const int connections = Service.Connections();
  Service.Expect("DELETE" + Line).Headers({});
  Service.Expect("GET" + Line).Headers({});
  TVOVizodBase other;
  other.HttpsDelete(Host, "/r", {}, Response);
  other.HttpsGet(URL);
  EXPECT_EQ(Service.Connections(), connections);
  EXPECT_EQ(Service.Requests()[0].Header("Content-Length") + Service.Requests()[1].Header("Content-Length"), "0");
}

TEST_F(Transport, SendsEachRequestAsAskedWhateverWentBeforeOnTheThread) {
  const auto upload = [&] {
    TMemoryStream stream("whole");
    Component.HttpsPut(URL, stream, {}, "", hcPutData);
  };
  const struct {
    std::function<void()> Send;
    std::string Request, Body;
  } requests[] = {
      {[&] { Component.HttpsPost(Host, "/r", {}, "a=1", Response); }, "POST" + Line, "a=1"},
      {[&] { Component.HttpsGet(URL); }, "GET" + Line, ""},
      {upload, "PUT" + Line, "whole"},
      {[&] { Component.HttpsGet(URL); }, "GET" + Line, ""},
      {upload, "PUT" + Line, "whole"},
      {[&] { Component.HttpsDelete(Host, "/r", {}, Response); }, "DELETE" + Line, ""},
  };
  for (const auto& [send, request, body] : requests) {
    Service.Expect(request).Body(body);
    send();
  }
  std::string lengths;
  for (const auto& request : Service.Requests()) lengths += request.Header("Content-Length") + ';';
  EXPECT_EQ(lengths, "3;;5;;5;;");
}

TEST_F(Transport, StreamsFromThePositionAndGivesTheAnswersHeaders) {
  TMemoryStream stream("skip" + std::string(3000, 'x'));
  stream.Position = 4;
  TCoreCloudHeaders headers;
  Service.Expect("REPORT" + Line).Headers({}).Body(std::string(3000, 'x')).Reply(200, "", {"Content-Type: text/plain"});
  EXPECT_EQ(Component.DoRequest("REPORT", "name", Host, "/r", headers, stream, Response), 200);
  EXPECT_EQ(std::tie(Positions, Total, Name), std::tuple(TPositions{1028, 2052, 3004, 3004}, 3004, "name"));
  EXPECT_EQ(headers,
            (TCoreCloudHeaders{
                {"", "HTTP/1.1 200 Status"}, {"Content-Type", " text/plain"}, {"Content-Length", " 0"}, {"", ""}}));
}

TEST_F(Transport, RepeatsOnlyAReadWhenAKeptConnectionDies) {
  const std::string aborted =
      "Error 12030 Description The connection ended before the answer was whole: The connection "
      "died, and the request may not be repeated";
  Service.Expect("GET" + Line);
  Service.Expect("POST" + Line).End(CutBeforeAnswer);
  Component.HttpsGet(URL);  // so that the POST goes over a kept connection
  EXPECT_EQ(Post(), "HttpSendRequest " + aborted);

  Service.Expect("GET" + Line);
  Service.Expect("PUT" + Line).Body("whole").End(CutBeforeAnswer);
  Component.HttpsGet(URL);
  TMemoryStream stream("whole");
  EXPECT_EQ(Component.HttpsPut(URL, stream, {}, "", hcPutData), "");
  EXPECT_EQ(Component.LastError(), 12030);

  Service.Expect("GET" + Line);
  Service.Expect("DELETE" + Line).End(CutBeforeAnswer);
  Component.HttpsGet(URL);
  EXPECT_EQ(Thrown([&] { Component.HttpsDelete(Host, "/r", {}, Response); }), "HttpSendRequest " + aborted);

  Service.Expect("GET" + Line);
  Service.Expect("GET" + Line).End(CutBeforeAnswer);
  Service.Expect("GET" + Line).Reply("again");
  Component.HttpsGet(URL);
  EXPECT_EQ(Component.HttpsGet(URL), "again");
}

TEST_F(Transport, RepeatsAReadEachTimeAKeptConnectionDies) {
  for (int death = 1; death <= 7; ++death) {  // more often than libcurl repeats on one handle
    Service.Expect("GET" + Line);
    Service.Expect("GET" + Line).End(CutBeforeAnswer);
    Service.Expect("GET" + Line).Reply("again");
    Component.HttpsGet(URL);
    EXPECT_EQ(Thrown([&] { Response = Component.HttpsGet(URL); }) + Response, "(nothing thrown)again") << death;
  }
}

TEST_F(Transport, SendsAfterTheHostClosedAnIdleConnection) {
  const struct {
    std::string Verb;
    std::function<std::string()> Send;
  } forms[] = {
      {"POST", [&] { return Post(); }},
      {"GET", [&] { return Thrown([&] { Response = Component.HttpsGet(URL); }) + Response; }},
  };
  for (const auto& [verb, send] : forms) {
    Service.Expect("GET" + Line).Reply(200, "", {"Content-Length: 0"}).End(ClosedWithoutLength);
    Service.Expect(verb + Line).Reply("sent");
    Component.HttpsGet(URL);
    EXPECT_EQ(send(), verb == "GET" ? "(nothing thrown)sent" : "(nothing thrown)") << verb;
  }
}

TEST_F(Transport, SharesNoConnectionWithAForkedProcess) {
  Service.Otherwise({200, ""});
  Component.HttpsGet(URL);
  const int connections = Service.Connections();
  const pid_t child = fork();
  if (child == 0) {
    Post();
    _exit(0);
  }
  waitpid(child, nullptr, 0);
  EXPECT_EQ(Service.Connections(), connections + 1);
  EXPECT_EQ(Post(), "(nothing thrown)");
  EXPECT_EQ(Service.Connections(), connections + 1);
}

TEST_F(Transport, ServesADestructorAtTheEndOfAThread) {
  Service.Otherwise({200, ""});
  std::jthread([&] {
    thread_local const TFinally logout([&] { Response = Post(); });
    Post();
  }).join();
  EXPECT_EQ(Response, "(nothing thrown)");
}

TEST_F(Transport, TakesAnAnswerAsWholeOnlyWhenItsEndIsSure) {
  const TLines chunked = {"Transfer-Encoding: chunked"};
  const std::string failed = "Cannot open URL " + URL + ": ";
  const std::string whole = "2\r\nab\r\n0\r\nSum: 1\r\n\r\n";
  const struct {
    std::string URL;
    TReply Reply;
    std::string Outcome;
  } answers[] = {
      {URL, {200, whole, chunked, ClosedWithoutLength}, "ab"},
      {URL, {200, whole, chunked, CutWithoutLength}, "ab"},
      {URL,
       {200, "2\r\nab\r\n", chunked, ClosedWithoutLength},
       failed + "transfer closed with outstanding read data remaining"},
      {URL, {200, "ab", {}, ClosedWithoutLength}, "ab"},
      {URL,
       {200, "ab", {}, CutWithoutLength},
       failed + "The answer had no length, and its connection ended without close_notify"},
      {URL, {204, "", {}, CutWithoutLength}, ""},
      // Plain HTTP has no way to tell.
      {Service.Local("http://a.example/r"), {200, "ab", {}, CutWithoutLength}, "ab"},
  };
  for (const auto& [url, reply, outcome] : answers) {
    Service.Otherwise(reply);
    std::string body = "(none)";
    const auto thrown = Thrown([&] { body = Component.HttpsGet(url); });
    EXPECT_EQ(body == "(none)" ? thrown : body, outcome) << reply.Body << ' ' << static_cast<int>(reply.End);
  }
}

TEST_F(Transport, FailsEachFormOnACutOrEndlessAnswerAsItsFamilyFails) {
  HttpAnswerLimit = 1'000'000;
  const TFinally restore([] { HttpAnswerLimit = 64 << 20; });
  const auto file = Folder.Write("r", "content");
  TMemoryStream stream("content");
  TCoreCloudHeaders headers;
  const auto remembered = [&](const std::function<void()>& send) {
    const auto thrown = Thrown(send);
    return thrown + " LastError " + std::to_string(Component.LastError());
  };
  const std::string cutWhy = ": The answer had no length, and its connection ended without close_notify",
                    largeWhy = ": HttpAnswerLimit is 1000000 bytes",
                    cut = "Error 12030 Description The connection ended before the answer was whole" + cutWhy,
                    large = "Error 8 Description The answer is larger than the limit for answers" + largeWhy;
  const struct {
    std::function<std::string()> Send;
    std::string Cut, Endless;
  } forms[] = {
      {[&] { return Thrown([&] { Component.HttpsGet(URL); }); }, "Cannot open URL " + URL + cutWhy,
       "Cannot open URL " + URL + largeWhy},
      {[&] { return Thrown([&] { Component.GetJSONObject(URL); }); }, "Cannot open URL " + URL + cutWhy,
       "Cannot open URL " + URL + largeWhy},
      {[&] { return Post(); }, "HttpSendRequest " + cut, "HttpSendRequest " + large},
      {[&] { return Thrown([&] { Component.SendPost(WholeAddress(URL)); }); }, "HttpSendRequest " + cut,
       "HttpSendRequest " + large},
      {[&] { return Thrown([&] { Component.HttpsPatch(Host, "/r", {}, "body", Response); }); },
       "HttpSendRequest " + cut, "HttpSendRequest " + large},
      {[&] { return Thrown([&] { Component.HttpsPut(Host, "/r", {}, "body", Response); }); }, "HttpSendRequest " + cut,
       "HttpSendRequest " + large},
      {[&] { return Thrown([&] { Component.HttpsUpdate(Host, "/r", {}, "body", Response); }); },
       "HttpSendRequest " + cut, "HttpSendRequest " + large},
      {[&] { return Thrown([&] { Component.HttpsDelete(Host, "/r", {}, Response); }); }, "HttpSendRequest " + cut,
       "HttpSendRequest " + large},
      {[&] { return Thrown([&] { Component.HttpPost(Host, "/r", {}, "body", Response); }); }, "(nothing thrown)",
       "HttpSendRequest " + large},
      {[&] { return remembered([&] { Component.HttpsPost("name", Host, "/r", {}, stream, Response); }); },
       "HttpQueryInfo " + cut + " LastError 12030", "HttpQueryInfo " + large + " LastError 8"},
      {[&] { return remembered([&] { Component.DoRequest("POST", "name", Host, "/r", headers, "body", Response); }); },
       "HttpQueryInfo " + cut + " LastError 12030", "HttpQueryInfo " + large + " LastError 8"},
      {[&] { return remembered([&] { EXPECT_EQ(Component.HttpsPut(URL, stream, {}, "", hcPost), ""); }); },
       "(nothing thrown) LastError 12030", "(nothing thrown) LastError 8"},
      {[&] { return remembered([&] { EXPECT_FALSE(Component.SendFile(WholeAddress(URL), {}, file, hcPut).Ok()); }); },
       "(nothing thrown) LastError 12030", "(nothing thrown) LastError 8"},
  };
  for (const auto& form : forms) {
    Service.Otherwise({200, "{\"a\":1}", {}, CutWithoutLength});
    EXPECT_EQ(form.Send(), form.Cut);
    Service.Otherwise({200, "{\"a\":", {}, Endless});
    EXPECT_EQ(form.Send(), form.Endless);
    Service.Otherwise({200, "{}", {"Content-Length: 1000001"}, ClosedWithoutLength});
    EXPECT_EQ(form.Send(), form.Endless);  // refused by its announced length alone
  }
  EXPECT_THAT(Service.Requests(), testing::SizeIs(3 * std::size(forms)));
}

TEST_F(Transport, DownloadsToAFileOrAStreamBeyondTheLimitForAnswers) {
  HttpAnswerLimit = 1000;
  const TFinally restore([] { HttpAnswerLimit = 64 << 20; });
  const std::string content(5000, 'x');
  Service.Otherwise({200, content});
  Component.HttpsGet(URL, Folder.Path("file"), 0);
  TMemoryStream memory;
  Component.HttpsGet(URL, memory, 0);
  TMemoryStream stream;
  EXPECT_EQ(Component.HttpsGet(URL, stream, TCoreCloudHeaders()), 5000);
  EXPECT_TRUE(Component.DownloadFile(WholeAddress(URL), {}, Folder.Path("other"), 0));
  EXPECT_EQ(std::tuple(Folder.Read("file"), memory.ReadAll(), Folder.Read("other")),
            std::tuple(content, content, content));
  EXPECT_THROW(Component.HttpsGet(URL), Exception);
}

TEST_F(Transport, NamesTheStepAndTheNumberOfAFailure) {
  const auto port = Host.substr(Host.find(':'));
  const std::pair<std::string, std::string> failures[] = {
      {"", "InternetConnect Error 12005"},
      {"user@" + Host, "InternetConnect Error 12005"},
      {"127.0.0.1:1", "HttpSendRequest Error 12029"},
      {"uncertified.localhost" + port, "HttpSendRequest Error 12045"},
  };
  for (const auto& failure : failures) {
    EXPECT_THAT(Thrown([&] { Component.HttpsPost(failure.first, "/r", {}, "", Response); }),
                testing::StartsWith(failure.second));
  }
  EXPECT_THAT(Thrown([&] { Component.HttpsUpdate(Host, "/r\r\nX: 1", {}, "", Response); }),
              HasSubstr("HttpOpenRequest Error 12005"));
  EXPECT_THAT(Thrown([&] {
                Component.HttpsUpdate(Host, "/r", {{"A", "1\r\nB: 2"}}, "", Response);
              }),
              HasSubstr("HttpSendRequest Error 12153"));
  EXPECT_EQ(Thrown([&] { Component.HttpsGet("file:///etc/passwd?key=1"); }),
            "Cannot open URL file:///etc/passwd?key=***");
  EXPECT_EQ(Component.LastError(), 0);

  TMemoryStream stream("x");
  EXPECT_THAT(Thrown([&] { Component.HttpsPost("name", "127.0.0.1:1", "/r", {}, stream, Response); }),
              HasSubstr("HttpQueryInfo Error 12029"));
  EXPECT_EQ(Component.LastError(), 12029);
}

TEST_F(Transport, FailsARequestThatTheClientRefusesAndLogsTheClientsWords) {
  Component.Agent = std::string(9 << 20, 'a');
  EXPECT_EQ(
      Post(),
      "HttpSendRequest Error 12004 Description The HTTP client failed: A libcurl function was given a bad argument");
  EXPECT_EQ(LogLines().back(), "HTTPS ERROR:12004 A libcurl function was given a bad argument");

  Component.Agent = "agent";
  EXPECT_THAT(Thrown([&] { Component.HttpsGet("https://127.0.0.1:1/r?access_token=acc3ss", Folder.Path("file"), 0); }),
              HasSubstr("Cannot open URL"));
  EXPECT_THAT(LogLines().back(), testing::StartsWith("HTTPS ERROR:12029 Failed to connect to 127.0.0.1 port 1"));
}

TEST_F(Transport, MasksThePasswordOfEachAddressThatItsFailureQuotes) {
  // The text thrown, its Detail() and the log's lines; the client's words on a refused port name its wait.
  const auto failure = [&](const std::string& url) {
    std::string outcome = "(nothing thrown)";
    const auto before = LogLines().size();
    try {
      Component.HttpsGet(url);
    } catch (const ETransferError& error) {
      outcome = std::string(error.what()) + " | " + error.Detail();
    }
    const auto log = LogLines();
    for (auto line = log.begin() + static_cast<std::ptrdiff_t>(before); line != log.end(); ++line) {
      outcome += " | " + *line;
    }
    return outcome;
  };
  const std::string unresolved = "Could not resolve host: unknown.invalid",
                    refused = "Failed to connect to 127.0.0.1 port 1 after <*> ms: Couldn't connect to server",
                    unsupported = "Unsupported proxy scheme for 'foo://pu:***@127.0.0.1:1'";
  EXPECT_THAT(failure("https://ann:Us3rPassw0rd@unknown.invalid/x"),
              Fits("Cannot open URL https://ann:***@unknown.invalid/x: " + unresolved + " | " + unresolved +
                   " | HTTPS GET: https://ann:***@unknown.invalid/x | HTTPS ERROR:12007 " + unresolved));
  EXPECT_THAT(failure("https://ann:Us3rPassw0rd@127.0.0.1:1/x"),
              Fits("Cannot open URL https://ann:***@127.0.0.1:1/x: " + refused + " | " + refused +
                   " | HTTPS GET: https://ann:***@127.0.0.1:1/x | HTTPS ERROR:12029 " + refused));

  // The client's words quote the proxy's address, user information and all.
  const TFinally restore([] { setenv("no_proxy", "*", 1), unsetenv("https_proxy"); });
  setenv("no_proxy", "", 1), setenv("https_proxy", "foo://pu:Pr0xyPassw0rd@127.0.0.1:1", 1);
  std::string proxied;
  std::jthread([&] { proxied = failure("https://ann@unknown.invalid/x"); }).join();
  EXPECT_EQ(proxied, "Cannot open URL https://ann@unknown.invalid/x: " + unsupported + " | " + unsupported +
                         " | HTTPS GET: https://ann@unknown.invalid/x | HTTPS ERROR:12029 " + unsupported);
}

TEST_F(Transport, TellsWhyItDoesNotTrustAHostsCertificate) {
  const std::string why = "SSL certificate problem: unable to get local issuer certificate";
  const auto failure = [](const std::function<void()>& send) -> std::tuple<std::string, int, std::string> {
    try {
      send();
    } catch (const ETransferError& error) {
      return {error.what(), error.Error(), error.Detail()};
    } catch (const Exception& error) {
      return {error.what(), 0, ""};
    }
    return {"(nothing thrown)", 0, ""};
  };
  TMemoryStream stream("x");
  const std::string trusted = std::getenv("SSL_CERT_FILE");
  const TFinally restore([&] {
    Service.PresentUntrustedCertificate(false);
    setenv("SSL_CERT_FILE", trusted.c_str(), 1);
  });
  Service.PresentUntrustedCertificate(true);
  std::jthread([&] {  // a thread without kept connections, so that each request shakes hands anew
    EXPECT_EQ(failure([&] { Component.HttpsGet(URL + "?access_token=acc3ss"); }),
              std::tuple("Cannot open URL " + URL + "?access_token=***: " + why, heInvalidCertificate, why));
    EXPECT_EQ(failure([&] { Component.HttpsPost(Host, "/r", {}, "", Response); }),
              std::tuple("HttpSendRequest Error 12045 Description The host's certificate is not trusted: " + why,
                         heInvalidCertificate, why));
    EXPECT_EQ(Component.HttpsPut(URL, stream, {}, "", hcPost), "");
    EXPECT_EQ(std::tuple(Component.LastError(), Component.LastErrorDetail()), std::tuple(heInvalidCertificate, why));

    // The host's private authority, once trusted, lets the same request through.
    setenv("SSL_CERT_FILE", Service.UntrustedAuthorityFile().c_str(), 1);
    Service.Expect("GET" + Line).Reply("trusted");
    EXPECT_EQ(Component.HttpsGet(URL), "trusted");
  })
      .join();
}

TEST_F(Transport, TrustsTheAuthoritiesThatTheVariableNamesAtEachRequest) {
  const std::string trusted = std::getenv("SSL_CERT_FILE");
  const TFinally restore([&] {
    Service.PresentUntrustedCertificate(false);
    setenv("SSL_CERT_FILE", trusted.c_str(), 1);
  });
  Service.Otherwise({200, "trusted"});
  std::jthread([&] {  // one handle, kept from each request to the next; each host needs a connection of its own
    const auto get = [&](const std::string& host) {
      try {
        return Component.HttpsGet(Service.Local("https://" + host + "/r"));
      } catch (const ETransferError& error) {
        return error.Detail();
      }
    };
    EXPECT_EQ(get("a.example"), "trusted");
    Service.PresentUntrustedCertificate(true);
    setenv("SSL_CERT_FILE", Service.UntrustedAuthorityFile().c_str(), 1);
    EXPECT_EQ(get("b.example"), "trusted");
    unsetenv("SSL_CERT_FILE");  // the system's authorities, which know neither of the service's
    EXPECT_EQ(get("c.example"), "SSL certificate problem: unable to get local issuer certificate");
  })
      .join();
}

TEST_F(Transport, LeavesTheNextRequestWholeAfterAFailure) {
  const auto port = Host.substr(Host.find(':'));
  // On a host of its own, so that a failure that ends its own connection cannot touch the one kept for it.
  const auto good = Service.Local("https://b.example/good");
  const auto get = [&](const std::string& url) { Component.HttpsGet(url); };
  const auto agent = Component.Agent;
  const struct {
    std::string Failure;
    TReply Answer;  // to every request but the good ones
    std::function<void()> Send;
  } failures[] = {
      {"a refused connection", {}, [&] { get("https://127.0.0.1:1/a"); }},
      {"an unresolvable name", {}, [&] { get("https://unknown.invalid/b"); }},
      {"an unresolvable name reached through a redirect",
       {302, "moved", {"Location: https://unknown.invalid/b"}},
       [&] { get(URL); }},
      {"a refused TLS handshake", {}, [&] { get("https://uncertified.localhost" + port + "/r"); }},
      {"a stall",
       {.End = Stall},
       [&] {
         HttpTimeouts.Stall = 1;
         const TFinally restore([] { HttpTimeouts = {}; });
         get(URL);
       }},
      {"a cut answer", {.Body = "whole", .End = CutInBody}, [&] { get(URL); }},
      {"an answer over the limit", {200, "{", {}, Endless}, [&] { get(URL); }},
      {"a progress handler that throws",
       {200, std::string(3000, 'x')},
       [&] {
         Component.OnDownloadProgress = [](auto&&...) { throw Exception("stop"); };
         const TFinally restore([&] { Component.OnDownloadProgress = {}; });
         get(URL);
       }},
      {"a refused redirect", {302, "moved", {"Location: " + Service.Local("http://a.example/r")}}, [&] { get(URL); }},
      {"an option that the client refuses",
       {},
       [&] {
         Component.Agent = std::string(9 << 20, 'a');
         const TFinally restore([&] { Component.Agent = agent; });
         get(URL);
       }},
  };
  for (const auto& [failure, answer, send] : failures) {
    Service.Otherwise([answer](const TRequest& request) {
      return request.URL.ends_with("/good") ? TReply{200, "good"} : answer;
    });
    for (const bool kept : {false, true}) {
      std::jthread([&] {  // a thread of its own, which keeps no connection yet
        SCOPED_TRACE(failure + (kept ? " over a kept connection" : " over a new connection"));
        TVOVizodBase other;
        const auto fetch = [&](TVOVizodBase& component) {
          std::string body;
          const auto thrown = Thrown([&] { body = component.HttpsGet(good); });
          return body.empty() ? thrown : body;
        };
        if (kept) {
          EXPECT_EQ(fetch(Component), "good");
        }
        EXPECT_NE(Thrown(send), "(nothing thrown)");
        const int connections = Service.Connections();
        EXPECT_EQ(fetch(Component), "good");
        EXPECT_EQ(fetch(other), "good");
        EXPECT_EQ(Thrown([&] { Component.HttpsPost(TTextHelpers::ExtractServer(good), "/good", {}, "", Response); }),
                  "(nothing thrown)");
        // The three share one connection, which the thread kept through the failure when it had one.
        EXPECT_EQ(Service.Connections() - connections, kept ? 0 : 1);
      })
          .join();
    }
  }
}

TEST_F(Transport, GivesUpOnAStallSoonAfterTheLastByteThatMovedAndNotBefore) {
  HttpTimeouts.Stall = 3;
  const TFinally restore([] { HttpTimeouts = {}; });
  const std::string body(10'000, 'x'), stalled = ": No byte moved in 3 seconds",
                                       timedOut = "Error 12002 Description The request timed out" + stalled;
  const auto file = Folder.Write("r", body);
  // Each form sends its body at once, if it has one, and finds the host still after that.
  const std::pair<std::function<void(TVOVizodBase&, std::string&)>, std::string> forms[] = {
      {[&](auto& c, auto&) { c.HttpsGet(URL); }, "Cannot open URL " + URL + stalled},
      {[&](auto& c, auto&) { c.HttpsGet(URL, Folder.Path("got"), 0); }, "Cannot open URL " + URL + stalled},
      {[&](auto& c, auto& answer) { c.HttpsPost(Host, "/r", {}, body, answer); }, "HttpSendRequest " + timedOut},
      {[&](auto& c, auto& answer) { c.HttpsPatch(Host, "/r", {}, body, answer); }, "HttpSendRequest " + timedOut},
      {[&](auto& c, auto& answer) { c.HttpsPut(Host, "/r", {}, body, answer); }, "HttpSendRequest " + timedOut},
      {[&](auto& c, auto& answer) { c.HttpsDelete(Host, "/r", {}, answer); }, "HttpSendRequest " + timedOut},
      {[&](auto& c, auto& answer) {
         TMemoryStream stream(body);
         c.HttpsPost("name", Host, "/r", {}, stream, answer);
       },
       "HttpQueryInfo " + timedOut + " 12002"},
      {[&](auto& c, auto&) {
         TMemoryStream stream(body);
         c.HttpsPut(URL, stream, {}, "", hcPut);
       },
       "(nothing thrown) 12002"},
      {[&](auto& c, auto&) { c.HttpsPut(URL, Folder.Path(), "r", {}, "", hcPostMultiPart); }, "(nothing thrown) 12002"},
      {[&](auto& c, auto&) { c.SendFile(WholeAddress(URL), {}, file, hcPut); }, "(nothing thrown) 12002"},
  };
  // Hosts that are slow, or send no byte of the body for longer than the bound, and yet are never still for as long.
  const std::pair<std::string, TReply::TEnd> slow[] = {
      {"/trickle", Trickle}, {"/headers", HeaderEachSecond}, {"/processing", Processing}};
  Service.Otherwise([&](const TRequest& request) {
    const auto* found = std::ranges::find_if(slow, [&](const auto& host) { return request.URL.ends_with(host.first); });
    return TReply{200, "abc", {}, found == std::end(slow) ? Stall : found->second};
  });
  std::vector<std::string> arrived(std::size(slow));
  std::vector<std::jthread> threads;
  for (std::size_t i = 0; i < std::size(slow); ++i) {
    threads.emplace_back([&, i] {
      std::string answer;
      const auto thrown = Thrown([&] { answer = TVOVizodBase().HttpsGet(URL + slow[i].first); });
      arrived[i] = slow[i].first + ": " + (answer.empty() ? thrown : answer);
    });
  }
  for (const auto& [send, failure] : forms) {
    threads.emplace_back([&] {
      TVOVizodBase component;
      const auto start = std::chrono::steady_clock::now();
      std::string answer;
      auto outcome = Thrown([&] { send(component, answer); });
      // A check that averages the speed over seconds comes three seconds late.
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(HttpTimeouts.Stall + 1)) << failure;
      if (component.LastError() != 0) outcome += ' ' + std::to_string(component.LastError());
      EXPECT_EQ(outcome, failure);
    });
  }
  threads.clear();
  EXPECT_THAT(arrived, ElementsAre("/trickle: abc", "/headers: abc", "/processing: abc"));
}

TEST_F(Transport, EndsEndlessInterimAnswersAndTrailersAtTheLimitForAnswers) {
  HttpTimeouts.Stall = 3;
  HttpAnswerLimit = 1024;
  const TFinally restore([] { HttpTimeouts = {}, HttpAnswerLimit = 64 << 20; });
  const std::string why = ": HttpAnswerLimit is 1024 bytes",
                    large = "Error 8 Description The answer is larger than the limit for answers" + why;
  const auto file = Folder.Write("r", "content");
  const std::pair<std::function<std::string(TVOVizodBase&, const std::string&)>, std::string> forms[] = {
      {[&](auto& c, auto& url) { return Thrown([&] { c.HttpsGet(url); }); }, "Cannot open URL <url>" + why},
      {[&](auto& c, auto& url) {
         std::string response;  // each thread its own
         return Thrown([&] { c.HttpsPost(TTextHelpers::ExtractServer(url), "/r", {}, "body", response); });
       },
       "HttpSendRequest " + large},
      {[&](auto& c, auto& url) { return std::to_string(c.SendFile(WholeAddress(url), {}, file, hcPut).Status); },
       "0 LastError 8"},
  };
  // Each header line moves, and yet the header never ends.
  const std::pair<std::string, TReply> hosts[] = {
      {URL, {.End = EndlessProcessing}},
      {Service.Local("https://b.example/r"),
       {200, "2\r\nab\r\n0\r\n", {"Transfer-Encoding: chunked"}, EndlessTrailers}},
  };
  Service.Otherwise([&](const TRequest& request) {
    return request.URL.starts_with("https://b.example") ? hosts[1].second : hosts[0].second;
  });
  Within(std::chrono::seconds(30), [&] {
    std::vector<std::jthread> threads;
    for (const auto& [url, reply] : hosts) {
      for (const auto& [send, failure] : forms) {
        threads.emplace_back([&] {
          TVOVizodBase component;
          auto outcome = send(component, url);
          if (component.LastError() != 0) outcome += " LastError " + std::to_string(component.LastError());
          EXPECT_EQ(outcome, ReplaceAll(failure, "<url>", url)) << static_cast<int>(reply.End);
        });
      }
    }
  });
}

TEST_F(Transport, TakesWhatTheHostAcknowledgesForMovement) {
  HttpTimeouts.Stall = 3;
  const TFinally restore([] { HttpTimeouts = {}; });
  // Several seconds at the host's pace, nearly all of which the system takes from the process at once.
  const auto content = Patterned(200'000);
  const auto file = Folder.Write("r", content);
  Service.Expect("PUT" + Line).Body(content).Reply("taken").End(DrainSlowly);
  std::jthread([&] {  // a thread without kept connections, so that the host's small buffer is the connection's own
    const auto answer = Component.SendFile(WholeAddress(URL), {}, file, hcPut);
    EXPECT_EQ(std::tuple(answer.Body, Component.LastError(), Component.LastErrorDetail()),
              std::tuple("taken", 0, std::string()));
  })
      .join();
}

TEST_F(Transport, TriesOnceMoreWhenAskedForACertificateBeforeSending) {
  Service.DemandClientCertificate(true);
  const int before = Service.Connections();
  std::jthread([&] { EXPECT_THAT(Post(), HasSubstr("Error 12044")); }).join();  // a thread without kept connections
  Service.DemandClientCertificate(false);
  EXPECT_EQ(Service.Connections(), before + 2);
  EXPECT_THAT(Service.Requests(), IsEmpty());
}

TEST_F(Transport, SendsAWriteOnceToAHostThatAsksForACertificateAfterReadingIt) {
  // OpenSSL's words on the alert follow the description.
  const std::string asked =
      "Error 12044 Description The host asks for a client certificate: <*>certificate required<*>";
  const auto file = Folder.Write("r", "content");
  TMemoryStream stream("content");
  TCoreCloudHeaders headers;
  const auto remembered = [&](const std::function<void()>& send) {
    const auto thrown = Thrown(send);
    return thrown + " LastError " + std::to_string(Component.LastError());
  };
  const std::pair<std::function<std::string()>, std::string> forms[] = {
      {[&] { return Post(); }, "HttpSendRequest " + asked},
      {[&] { return Thrown([&] { Component.SendPost(WholeAddress(URL), {}, TForm("{}", "a")); }); },
       "HttpSendRequest " + asked},
      {[&] { return Thrown([&] { Component.HttpsPatch(Host, "/r", {}, "body", Response); }); },
       "HttpSendRequest " + asked},
      {[&] { return Thrown([&] { Component.HttpsPut(Host, "/r", {}, "body", Response); }); },
       "HttpSendRequest " + asked},
      {[&] { return remembered([&] { Component.HttpsPost("name", Host, "/r", {}, stream, Response); }); },
       "HttpQueryInfo " + asked + " LastError 12044"},
      {[&] { return remembered([&] { Component.DoRequest("POST", "name", Host, "/r", headers, "body", Response); }); },
       "HttpQueryInfo " + asked + " LastError 12044"},
      {[&] { return remembered([&] { EXPECT_EQ(Component.HttpsPut(URL, stream, {}, "", hcPost), ""); }); },
       "(nothing thrown) LastError 12044"},
      {[&] { return remembered([&] { EXPECT_EQ(Component.HttpsPut(URL, Folder.Path(), "r", {}, "", hcPut), ""); }); },
       "(nothing thrown) LastError 12044"},
      {[&] {
         return remembered(
             [&] { EXPECT_FALSE(Component.SendFile(WholeAddress(URL), {}, file, hcPostMultiPart).Ok()); });
       },
       "(nothing thrown) LastError 12044"},
  };
  Service.Otherwise([](const TRequest& request) {
    return request.Verb == "GET" ? TReply{200, ""} : TReply{.End = CertificateRequired};
  });
  for (const auto& [send, failure] : forms) {
    for (const bool kept : {false, true}) {
      SCOPED_TRACE(failure + (kept ? " over a kept connection" : ""));
      if (kept) Component.HttpsGet(URL);
      Service.Reset();
      Service.Otherwise({.End = CertificateRequired});
      EXPECT_THAT(send(), Fits(failure));
      EXPECT_EQ(Service.Requests().size(), 1U);
      Service.Otherwise({200, ""});
    }
  }
}

TEST_F(Transport, CutsDownloadProgressIntoBlocks) {
  const std::string body(2500, 'x');
  Service.Otherwise({404, body});
  EXPECT_EQ(Component.HttpsGet(URL + "?access_token=acc3ss&a=b c"), body);
  EXPECT_EQ(std::tuple(std::exchange(Positions, {}), Total, Name),
            std::tuple(TPositions{1023, 2046, 2500, 2500}, 2500, "https://a.example/r?access_token=***&a=b c"));
  EXPECT_EQ(Service.Requests()[0].URL, "https://a.example/r?access_token=acc3ss&a=b%20c");

  Component.HttpsGet(URL, Folder.Path("file"), 5'000'000'000);
  EXPECT_EQ(std::tuple(std::exchange(Positions, {}), Total, Folder.Read("file")),
            std::tuple(TPositions{1025, 2050, 2500, 2500}, 5'000'000'000, body));

  Service.Otherwise({.Body = "new", .End = ClosedWithoutLength});
  TMemoryStream stream("old");
  stream.Position = 3;
  EXPECT_EQ(Component.HttpsGet(URL, stream, TCoreCloudHeaders()), 6);
  EXPECT_EQ(std::tuple(Total, LogLines().back()), std::tuple(0, "HTTPS GET RESULT:200 3 bytes from " + Line.substr(1)));

  int pumps = 0;
  ProcessMessages = [&] { ++pumps; };
  Service.Otherwise({200, ""});
  for (const bool pumping : {true, false}) {
    Component.DoProcessMessages = pumping;
    Component.HttpsGet(URL, stream, 0);
  }
  ProcessMessages = {};
  EXPECT_EQ(pumps, 1);
}

TEST_F(Transport, LogsADownloadsAddressStatusAndSizeButNeverItsContent) {
  // The fixture fails the test if the content shows in the log.
  const std::string content = "the user's s3cret data", address = URL + "?access_token=acc3ss";
  const TLines logged = {"HTTPS GET: https://a.example/r?access_token=***",
                         "HTTPS GET RESULT:200 22 bytes from https://a.example/r?access_token=***"};
  TMemoryStream memory;
  const std::pair<std::function<void()>, bool> forms[] = {
      {[&] { Component.HttpsGet(address, Folder.Path("file"), 0); }, true},
      {[&] { Component.DownloadFile(WholeAddress(address), {}, Folder.Path("file"), 0); }, true},
      {[&] { Component.HttpsGet(address, memory, TCoreCloudHeaders()); }, true},
      {[&] { Component.HttpsGet(address, memory, 0); }, false},
  };
  Service.Otherwise({200, content});
  for (const auto level : {llBasic, llDetail}) {
    Component.LogLevel = level;
    for (const auto& [download, basic] : forms) {
      const auto before = LogLines().size();
      download();
      const auto log = LogLines();
      EXPECT_EQ(TLines(log.begin() + static_cast<std::ptrdiff_t>(before), log.end()),
                level == llDetail || basic ? logged : TLines{logged[0]});
    }
  }
}

TEST_F(Transport, FetchesObjectsOnly) {
  Service.Expect("GET" + Line).Reply(400, "{\"a\":\"b\r\nc\"}");
  Service.Expect("GET" + Line).Reply("<html>");
  Service.Expect("GET" + Line).Reply("[]");
  EXPECT_EQ(Component.GetJSONValue(URL, "a"), "bc");
  EXPECT_EQ(Component.GetJSONObject(URL), nullptr);
  EXPECT_THROW(Component.GetJSONObject(URL), EInvalidCast);
}

TEST_F(Transport, ReplacesAFileOnlyByAWholeAnswerAndKeepsItsPermissions) {
  const auto target = Folder.Write("file", "old");
  std::filesystem::permissions(target, std::filesystem::perms(0600));
  Service.Expect("GET" + Line).Reply("new").End(CutInBody);
  EXPECT_EQ(Thrown([&] {
              Component.HttpsGet(URL, {{"A", "1"}}, target, 0);
            }),
            "Cannot open URL " + URL + ": transfer closed with 1 bytes remaining to read");
  EXPECT_EQ(Folder.Read("file"), "old");
  EXPECT_THROW(Component.HttpsGet(URL, Folder.Path(), 0), Exception);

  Service.Expect("GET" + Line).Reply("new");
  Component.HttpsGet(URL, target, 0);
  EXPECT_EQ(std::tuple(Folder.Read("file"), std::filesystem::status(target).permissions()),
            std::tuple("new", std::filesystem::perms(0600)));
  EXPECT_THAT(Folder.Names(), ElementsAre("file"));
}

TEST_F(Transport, WritesALargeDownloadWholeOrNotAtAll) {
  // Several of the writer's blocks and a part of one, so that a block is being written when the answer ends.
  const auto body = Patterned(1'300'001), blocks = body.substr(0, 4 * WriterBlock);
  const auto target = Folder.Write("file", "old");
  const auto events = Component.OnDownloadProgress;
  const auto ending = [&](const std::function<void()>& arrange) {
    Service.Otherwise({200, body});
    arrange();
    const auto thrown = Thrown([&] { Component.HttpsGet(URL, target, 0); });
    Component.OnDownloadProgress = events;
    BlockWaitHook = {};
    return std::tuple(thrown, Folder.Read("file"), Folder.Names());
  };
  const auto unchanged = [&](const Matcher<std::string>& thrown) {
    return FieldsAre(thrown, "old", ElementsAre("file"));
  };
  const auto failedWrite = [&](const std::string& reason) {
    return unchanged(AllOf(StartsWith("Cannot write file \""), EndsWith(".part\". " + reason)));
  };
  // A file system that takes no more than `size` bytes.
  const auto filled = [&](rlim_t size, const std::string& content) {
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const auto handler = signal(SIGXFSZ, SIG_IGN);
    const TFinally restore([&] {
      setrlimit(RLIMIT_FSIZE, &before);
      signal(SIGXFSZ, handler);
    });
    return ending([&] {
      Service.Otherwise({200, content});
      const rlimit limit{size, before.rlim_max};
      setrlimit(RLIMIT_FSIZE, &limit);
    });
  };

  EXPECT_THAT(ending([&] { Service.Otherwise({.Body = body, .End = CutInBody}); }),
              unchanged("Cannot open URL " + URL + ": transfer closed with 1 bytes remaining to read"));
  EXPECT_THAT(ending([&] {
                Component.OnDownloadProgress = [](auto*, auto&, auto position, auto) {
                  if (position > 700'000) throw Exception("stop");
                };
              }),
              unchanged("stop"));
  EXPECT_THAT(filled(600'000, body), failedWrite("File too large"));
  // Whole blocks alone, of which the kernel refuses the last: no plain write of a partial block follows.
  EXPECT_THAT(filled(3 * WriterBlock, blocks), failedWrite("File too large"));
  EXPECT_EQ(Thrown([&] { Component.HttpsGet(URL, "/dev/full", 0); }),
            "Cannot write file \"/dev/full\". No space left on device");
  // A wait for the kernel's report that fails leaves open what reached the file.
  EXPECT_THAT(ending([] { BlockWaitHook = [](auto&) { return -ENXIO; }; }), failedWrite("No such device or address"));

  EXPECT_THAT(ending([] {}), FieldsAre("(nothing thrown)", body, ElementsAre("file")));
  EXPECT_THAT(ending([&] {
                Service.Otherwise({200, blocks});
              }),
              FieldsAre("(nothing thrown)", blocks, ElementsAre("file")));
}

TEST_F(Transport, WaitsForTheBlockOnItsWayWhenTheComponentIsDestroyed) {
  const auto target = Folder.Write("file", "old");
  int reports = 0;
  BlockWaitHook = [&](const auto& wait) {
    const int error = wait();
    reports += error == 0;
    return error;
  };
  const TFinally restore([] { BlockWaitHook = {}; });
  auto doomed = std::make_unique<TVOVizodBase>();
  doomed->OnDownloadProgress = [&](auto*, auto&, auto position, auto) {
    if (position > WriterBlock) doomed.reset();  // the first block has gone to the kernel, and no other
  };
  Service.Otherwise({200, Patterned(3 * WriterBlock)});
  EXPECT_EQ(Thrown([&] { doomed->HttpsGet(URL, target, 0); }), "The component was destroyed during its transfer");
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(std::tuple(Folder.Read("file"), Folder.Names()), std::tuple("old", TLines{"file"}));
}

TEST_F(Transport, WritesADownloadItselfWhereTheKernelRefusesItsRing) {
  const auto body = Patterned(1'300'001);
  Service.Otherwise({200, body});
  for (const long call : {SYS_io_uring_setup, SYS_io_uring_enter}) {
    const auto outcome = InChild([&] {
      const int rings = Rings();
      Refuse(call);
      const auto thrown = Thrown([&] { Component.HttpsGet(URL, Folder.Path("file"), 0); });
      return thrown + (Folder.Read("file") == body ? " whole" : " cut") +
             ", rings left open: " + std::to_string(Rings() - rings);
    });
    EXPECT_EQ(outcome, "(nothing thrown) whole, rings left open: 0") << call;
  }
}

TEST_F(Transport, FollowsRedirectsWithCare) {
  const TCoreCloudHeaders headers = {{"Authorization", "Bearer acc3ss"}, {"A", "1"}};
  Service.Expect("GET" + Line).Redirect("/same");
  Service.Expect("GET https://a.example/same")
      .Headers({BearerHeader, "A: 1"})
      .Redirect(Service.Local("https://b.example/other"));
  Service.Expect("GET https://b.example/other").Headers({"A: 1"}).Reply("there");
  EXPECT_EQ(Component.HttpsGet(URL, headers), "there");

  try {
    Service.Expect("GET" + Line).Redirect(Service.Local("http://a.example/r"));
    Component.HttpsGet(URL);
    ADD_FAILURE() << "followed a redirect to HTTP";
  } catch (const ETransferError& error) {
    const std::string why = "A redirect leads from HTTPS to HTTP";
    EXPECT_EQ(std::tuple(std::string(error.what()), error.Error(), error.Detail()),
              std::tuple("Cannot open URL " + URL + ": " + why, heInsecureRedirect, why));
  }
  for (const auto& target : {std::string("file:///etc/passwd"), std::string()}) {
    Service.Expect("GET" + Line).Redirect(target);
    EXPECT_THROW(Component.HttpsGet(URL), Exception);
  }
  for (int i = 0; i < 11; ++i) Service.Expect("GET" + Line).Redirect(URL);
  EXPECT_THROW(Component.HttpsGet(URL), Exception);
  Service.Expect("POST" + Line).Redirect(URL);
  EXPECT_EQ(Component.HttpsPost(Host, "/r", {}, "", Response), 302);
}

TEST_F(Transport, FramesEachKindOfUpload) {
  const std::string content(10'000, 'x'), own = "Content-Type: own", octets = "Content-Type: application/octet-stream";
  const std::string binary = "Content-Transfer-Encoding: binary",
                    form = "--AaB03x\r\nhead" + content + "\r\n--AaB03x--\r\n";
  Folder.Write("r", content);
  const struct {
    THTTPCommand Command;
    std::string Verb;
    TLines Headers;
    std::string Body;
  } kinds[] = {
      {hcPost, "POST", {octets, binary}, content},
      {hcPut, "PUT", {own, octets, binary}, content},
      {hcPostMultiPart, "POST", {own, MultipartHeader}, form},
      {hcPostMultiPartRelated, "POST", {own, "Content-Type: multipart/related; boundary=AaB03x"}, form.substr(8)},
      {hcPutMultiPart, "PUT", {own, MultipartHeader}, form},
      {hcPutNoHeader, "PUT", {}, content},
      {hcPutData, "PUT", {own}, content},
      {hcPatch, "PATCH", {own, octets, binary}, content},
  };
  for (const auto& kind : kinds) {
    Service.Expect(kind.Verb + Line).Headers(kind.Headers).Body(kind.Body).Reply(500, "answer");
    std::string answerHeaders;
    EXPECT_EQ(
        Component.HttpsPut(URL, Folder.Path(), "", {{"Content-Type", "own"}}, "head", kind.Command, answerHeaders),
        "answer");
    EXPECT_THAT(answerHeaders, testing::StartsWith("HTTP/1.1 500"));
    EXPECT_EQ(std::tuple(std::exchange(Positions, {}), Total, Name),
              std::tuple(TPositions{4096, 8192, 10'000}, 10'000, Folder.Path("r")));
  }

  TMemoryStream stream(content);
  stream.Position = 1808;
  Service.Expect("PUT" + Line).Headers({}).Body(content.substr(1808));
  Component.HttpsPut(URL, stream, {{"Content-Type", "own"}}, "", hcPatch);
  EXPECT_EQ(std::tie(Positions, Total, Name), std::tuple(TPositions{5904, 10'000}, 10'000, "r"));  // in the stream
}

TEST_F(Transport, ReportsAFailedUploadThroughLastErrorAlone) {
  EXPECT_EQ(Component.HttpsPut(URL, Folder.Path(), "missing", {}, "", hcPut), "");
  EXPECT_EQ(Component.LastError(), 0);
  Folder.Write("r", "x");
  Service.Expect("POST" + Line).Reply("short").End(CutInBody);
  EXPECT_EQ(Component.HttpsPut(URL, Folder.Path(), "r", {}, "", hcPost), "");
  EXPECT_EQ(Component.LastError(), 12030);
}

TEST_F(Transport, ReadsOnlyARegularFileAndNeverWaitsOnWhatItsPathBecame) {
  const auto path = Folder.Write("r", "content"), regular = Folder.Write("regular", "content"),
             fifo = Folder.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto invalid = [](const std::string& file) {
    return std::tuple(0, EINVAL, "Cannot read file \"" + file + "\". Invalid argument");
  };
  const auto send = [&](const std::string& file) {
    const auto answer = Component.SendFile(WholeAddress(URL), {}, file, hcPut);
    return std::tuple(answer.Status, answer.Ok() ? 0 : Component.LastError(),
                      answer.Ok() ? answer.Body : Component.LastErrorDetail());
  };
  Service.Otherwise([](const TRequest& request) { return TReply{200, request.Body}; });
  Within(std::chrono::seconds(60), [&] {
    // A FIFO without a writer would hold an open that waits for one for ever.
    EXPECT_EQ(send(fifo), invalid(fifo));
    EXPECT_EQ(send("/dev/zero"), invalid("/dev/zero"));
    EXPECT_EQ(Component.HttpsPut(URL, Folder.Path(), "fifo", {}, "", hcPut), "");
    EXPECT_THAT(Service.Requests(), IsEmpty());

    // The path changes between a regular file and the FIFO all the time: each upload sends the file that it opened,
    // or nothing.
    std::atomic<bool> swapping = true;
    std::jthread swapper([&] {
      const auto swapped = Folder.Path("swapped");
      for (bool toFifo = true; swapping; toFifo = !toFifo) {
        if (link((toFifo ? fifo : regular).c_str(), swapped.c_str()) == 0) rename(swapped.c_str(), path.c_str());
      }
    });
    int sent = 0;
    for (int attempt = 0; attempt < 200; ++attempt) {
      const auto outcome = send(path);
      sent += std::get<0>(outcome) == 200;
      EXPECT_THAT(outcome, testing::AnyOf(std::tuple(200, 0, "content"), invalid(path))) << attempt;
      if (Component.HttpsPut(URL, Folder.Path(), "r", {}, "", hcPut) == "content") ++sent;
    }
    swapping = false;
    EXPECT_EQ(std::ssize(Service.Requests()), sent);
  });
}

TEST_F(Transport, TellsOfAFileThatShrankWhileItWasSent) {
  const std::string whole(1'000'000, 'x');
  const auto file = Folder.Write("r", whole);
  const std::string changed = "The file \"" + file + "\" changed while it was sent";
  const std::pair<std::function<bool(TVOVizodBase&)>, bool> forms[] = {
      {[&](auto& component) { return component.SendFile(WholeAddress(URL), {}, file, hcPut).Ok(); }, true},
      {[&](auto& component) {
         return component.HttpsPut(URL, Folder.Path(), "r", {}, "", hcPostMultiPart) == "answer";
       },
       true},
      {[&](auto& component) { return component.SendFile(WholeAddress(URL), {}, file, hcPut).Ok(); }, false},
  };
  Service.Otherwise({200, "answer"});
  for (const auto& [send, shrinks] : forms) {
    Folder.Write("r", whole);
    TVOVizodBase component;
    component.OnUploadProgress = [&, shrinks](auto*, auto&, auto, auto) {
      if (shrinks) std::filesystem::resize_file(file, 1000);
    };
    const bool sent = send(component);
    EXPECT_EQ(std::tuple(sent, component.LastError(), component.LastErrorDetail()),
              shrinks ? std::tuple(false, int{heCancelled}, changed) : std::tuple(true, 0, std::string()));
  }
  ASSERT_EQ(Service.Requests().size(), 1U);
  EXPECT_EQ(Service.Requests()[0].Body, whole);
}

TEST_F(Transport, AbortsMultipartContentThatHoldsTheDelimiter) {
  const std::string block(256 * 1024 - 5, 'x');  // so that the delimiter lies across two reads
  for (const auto& content : {std::string("--AaB03x"), std::string("a\r\n--AaB03x--"), block + "\r\n--AaB03x\r\n"}) {
    TVOVizodBase component;
    TMemoryStream stream(content);
    EXPECT_EQ(component.HttpsPut(URL, stream, {}, "", hcPostMultiPart), "");
    EXPECT_EQ(component.LastError(), heCancelled);
  }
  const auto file = Folder.Write("r", "not at a line's start: --AaB03x");
  EXPECT_FALSE(
      Component.SendFile(WholeAddress(URL), {}, file, hcPostMultiPart, TMultipart().Field("a", "\n--AaB03x")).Ok());
  EXPECT_EQ(Component.LastError(), heCancelled);
  Service.Expect("POST" + Line);
  EXPECT_TRUE(Component.SendFile(WholeAddress(URL), {}, file, hcPostMultiPart).Ok());
}

TEST_F(Transport, LetsAHandlerRequestThrowOrDestroy) {
  Service.Otherwise([](const TRequest& request) {
    return TReply{200, request.URL.ends_with("inner") ? "" : std::string(3000, 'x')};
  });
  Component.OnDownloadProgress = [&](auto*, auto&, auto position, auto) {
    if (position == 1023) Component.HttpsGet(URL + "/inner");
  };
  EXPECT_EQ(Component.HttpsGet(URL).size(), 3000U);
  EXPECT_EQ(Service.Requests().size(), 2U);

  Component.OnUploadProgress = Component.OnDownloadProgress = [](auto&&...) { throw std::logic_error("stop"); };
  TMemoryStream large(std::string(1'000'000, 'x'));
  EXPECT_THROW(Component.HttpsGet(URL, Folder.Path("file"), 0), std::logic_error);
  EXPECT_THROW(Component.HttpsPut(URL, large, {}, "", hcPost), std::logic_error);
  EXPECT_THAT(Folder.Names(), IsEmpty());

  auto doomed = std::make_unique<TVOVizodBase>();
  doomed->OnDownloadProgress = [&](auto&&...) { doomed.reset(); };
  EXPECT_THROW(doomed->HttpsGet(URL), Exception);
}

TEST_F(Transport, ServesComponentsOnManyThreads) {
  Service.Otherwise([](const TRequest& request) { return TReply{200, R"({"echo":")" + request.Body + "\"}"}; });
  std::vector<std::jthread> threads(4);
  for (int number = 0; auto& thread : threads) {
    thread = std::jthread([&, name = std::to_string(++number)] {
      TVOVizodBase component;
      Watch(component);
      for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(component.SendPost(WholeAddress(URL), {}, TForm("{}", name)).Result()["echo"].Text(), name);
        component.AddOAuthRequestParams("KEY", name);
        component.ClearTokens();
      }
    });
  }
}

}  // namespace
}  // namespace kalvern::test
