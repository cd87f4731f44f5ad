// Large transfers against the curl program, each in a process of its own, and small requests against a kept libcurl
// handle.
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "Harness.h"
#include "kalvern/storage/amazon/VOVizodAmazonCloudDrive.h"

namespace kalvern::bench {
namespace {

/// The share of a round's time in which nginx was busy.
TRound NginxBusy(const TRound& work, double& busiest) {
  // Gives the seconds of `work` unchanged, so that the wrapped round can stand among others in
  // Turns. `busiest` is kept by reference and must outlive the round.
  return [work, &busiest] {
    const double before = ProcessorSeconds(Nginx());
    const double seconds = work();
    busiest = std::max(busiest, (ProcessorSeconds(Nginx()) - before) / seconds);
    return seconds;
  };
}

/// A round in a process of its own, as the curl program's is; `peakMiB` rises to the most memory that one took.
TRound InProcess(const std::function<bool()>& work, double& peakMiB) {
  return [work, &peakMiB] {
    // Removed before the clock starts, so that no round gains or loses by a file that an earlier
    // one left.
    DeleteFile(Folder + "/received");
    return Seconds([&] {
      const pid_t child = fork();
      // _exit runs no destructors and flushes no stdio buffers, which the child has as copies of
      // its parent's.
      if (child == 0) _exit(work() ? 0 : 1);
      int status = 0;
      rusage usage{};
      // wait4 gives the usage of this one child, where getrusage would mix all children so far. On
      // Linux ru_maxrss is in KiB, hence the division by 1024.
      wait4(child, &status, 0, &usage);
      Require(status == 0, "A large transfer");
      peakMiB = std::max(peakMiB, static_cast<double>(usage.ru_maxrss) / 1024);
    });
  };
}

TRound CurlProgram(const std::string& arguments) {
  // Static, because the round keeps its address after this function has returned.
  static double ignored = 0;
  // "-f" turns an HTTP error into a failing exit status, and the empty "Expect:" keeps curl from
  // waiting for a 100 Continue before it sends a large body.
  return InProcess([=] { return std::system(("exec curl -sf --http1.1 -H Expect: " + arguments).c_str()) == 0; },
                   ignored);
}

/// A host on loopback that answers each request with a listing that has no length and no end. It gives up on a
/// connection after 20 seconds, so that a client without a bound is measured, and not the machine's end.
class TEndlessHost {
 public:
  TEndlessHost() {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel choose a free one, which getsockname then reads for the URL.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    Require(bind(listener, reinterpret_cast<sockaddr*>(&address), size) == 0 && listen(listener, 4) == 0 &&
                getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) == 0,
            "Opening the endless host");
    URL = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/drive/v2/files";
    // The socket already listens, so a client may connect before the child reaches accept. The
    // child stays in Serve and never returns from this constructor; the parent needs no listener
    // and closes its copy.
    FChild = fork();
    if (FChild == 0) Serve(listener);
    close(listener);
  }
  TEndlessHost(const TEndlessHost&) = delete;
  TEndlessHost& operator=(const TEndlessHost&) = delete;
  ~TEndlessHost() {
    kill(FChild, SIGKILL);
    // Reaps the killed child, which would otherwise stay as a zombie until this process ends.
    waitpid(FChild, nullptr, 0);
  }

  std::string URL;

 private:
  [[noreturn]] static void Serve(int listener) {
    std::string items;
    while (items.size() < 256 * 1024) items += R"({"id":"item","title":"Item","mimeType":"text/plain"},)";
    for (;;) {
      const int connection = accept(listener, nullptr, nullptr);
      char request[16384];
      if (recv(connection, request, sizeof request, 0) > 0) {
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n{\"items\":[";
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // With MSG_NOSIGNAL a client that hangs up makes send fail, which ends the loop; a SIGPIPE
        // would end the host.
        bool open = send(connection, head.data(), head.size(), MSG_NOSIGNAL) > 0;
        while (open && std::chrono::steady_clock::now() < end)
          open = send(connection, items.data(), items.size(), MSG_NOSIGNAL) > 0;
      }
      close(connection);
    }
  }

  pid_t FChild = 0;
};

/// Work that must fail, with no more memory than a cap, so that a client without a bound cannot end the machine.
std::function<bool()> FailsWithin(std::int64_t capBytes, const std::function<void()>& work) {
  // The cap holds for the whole process, and an unprivileged one cannot raise its hard limit
  // again, so this must run in a child of InProcess. Only an Exception from `work` counts as
  // success: finishing normally or running out of memory gives false.
  return [=] {
    const rlimit cap{static_cast<rlim_t>(capBytes), static_cast<rlim_t>(capBytes)};
    setrlimit(RLIMIT_AS, &cap);
    try {
      work();
    } catch (const Exception&) {
      return true;
    } catch (const std::bad_alloc&) {
      std::fprintf(stderr, "The memory cap was reached\n");
    }
    return false;
  };
}

}  // namespace

/// Runs before this process has a connection of its own, which its children must not share.
void LargeTransfers() {
  constexpr int Rounds = 11;
  const auto large = Server + "/large", sink = Server + "/sink", received = Folder + "/received";
  // Set by the progress handler within a child. The parent's copy stays 0, so no round can pass on
  // the position that an earlier one reached.
  std::int64_t position = 0;
  TVOVizodBase component;
  component.SetLogFileName(Folder + "/log");
  component.OnDownloadProgress = component.OnUploadProgress = [&](auto*, auto&, auto now, auto) { position = now; };
  // Each form's peak memory: logging off, then on.
  std::vector<std::pair<const char*, std::array<double, 2>>> peaks;
  peaks.reserve(4);  // the rounds keep addresses of its items
  // Gives two rounds for a form, [0] with logging off and [1] with it on, each raising its own
  // item of `peak`.
  const auto ours = [&](const char* form, const std::function<void()>& work) {
    auto& peak = peaks.emplace_back(form, std::array<double, 2>{}).second;
    std::array<TRound, 2> rounds;
    for (int logging = 0; logging < 2; ++logging) {
      rounds[logging] = InProcess(
          [&, work, logging] {
            component.Logging = logging != 0;
            // The log then holds one transfer at most, which the row on its size relies on.
            DeleteFile(Folder + "/log");
            // The comma runs the work first; the round succeeds only if the last reported position
            // is exactly 1 GiB, 1,073,741,824 bytes.
            return work(), position == 1 << 30;
          },
          peak[logging]);
    }
    return rounds;
  };
  const auto send = [&](const char* form, THTTPCommand command) {
    return ours(form, [&, command] {
      Require(!component.HttpsPut(sink, Folder, "large", {}, "\r\n", command).empty(), "The upload");
    });
  };

  double nginxBusy = 0;
  const auto get = ours("download", [&] { component.HttpsGet(large, received, 0); });
  const auto getWithHeaders = ours("download with headers", [&] {
    component.HttpsGet(large, {{"A", "1"}}, received, 0);
  });
  // The columns are ours to a file, ours with headers, curl to a file and curl to /dev/null; the
  // ratios below pick them by index.
  auto down = Turns(Rounds, {get[0], getWithHeaders[0], CurlProgram("-o '" + received + "' " + large),
                             NginxBusy(CurlProgram("-o /dev/null " + large), nginxBusy)});
  Ratio("1 GiB download : curl -o /dev/null", down[0], down[3], TBound::AtMost, 1.05);
  Ratio("1 GiB download with headers : curl -o /dev/null", down[1], down[3], TBound::AtMost, 1.05);
  Ratio("1 GiB download : curl -o FILE", down[0], down[2]);
  Ratio("curl -o FILE : curl -o /dev/null", down[2], down[3]);
  Print("Share of curl -o /dev/null that nginx is busy", "the most of its rounds", nginxBusy);

  const auto put = send("upload", hcPut), multipart = send("multipart upload", hcPostMultiPart);
  const auto up = Turns(Rounds, {put[0], multipart[0], CurlProgram("-o /dev/null -T '" + Folder + "/large' " + sink)});
  Ratio("1 GiB upload : curl -T", up[0], up[2], TBound::AtMost, 1);
  Ratio("1 GiB multipart upload : curl -T", up[1], up[2], TBound::AtMost, 1.08);

  // The log's size must be read before another logged round runs, since each begins by deleting
  // the log.
  get[1]();
  Print("Bytes in the log of a logged 1 GiB download", "bytes",
        static_cast<double>(std::filesystem::file_size(Folder + "/log")), TBound::AtMost, 1000);
  // The timed rounds had logging off. One logged round of each remaining form fills in its second
  // peak, so this must come before the rows are printed.
  for (const auto* form : {&getWithHeaders, &put, &multipart}) (*form)[1]();
  for (const auto& [form, peak] : peaks) {
    for (int logging = 0; logging < 2; ++logging) {
      Print((std::string("Peak memory of the 1 GiB ") + form + (logging ? ", logging on" : "")).c_str(), "MiB",
            peak[logging], TBound::Under, 32);
    }
  }
  DeleteFile(Folder + "/log");

  double peak = 0;
  const TEndlessHost endless;
  // The last parentheses run the round at once; its seconds are of no interest, only the peak.
  InProcess(FailsWithin(4LL << 30, [&] { TVOVizodBase().HttpsGet(endless.URL); }), peak)();
  Print("Peak memory of an endless answer", "MiB", peak, TBound::AtMost,
        2.5 * static_cast<double>(HttpAnswerLimit >> 20));

  // InProcess only ever raises the peak, so the endless answer's figure would otherwise hide this
  // one.
  peak = 0;
  InProcess([] { return amazon::TKoxQelAmazonCloudDrive().Upload(nullptr, Folder + "/large") != nullptr; }, peak)();
  Print("Peak memory of a 1 GiB Amazon upload", "MiB", peak, TBound::Under, 32);
}

void SmallRequests() {
  const auto url = Server + "/small", host = TVOVizodBase::ExtractServer(url);
  TVOVizodBase component;
  std::string answer;
  const std::unique_ptr<CURL, void (*)(CURL*)> bare(curl_easy_init(), curl_easy_cleanup);
  curl_easy_setopt(bare.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(bare.get(), CURLOPT_CAINFO, std::getenv("SSL_CERT_FILE"));
  curl_easy_setopt(bare.get(), CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
  curl_easy_setopt(bare.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(bare.get(), CURLOPT_WRITEDATA, &answer);
  // The plus turns the lambda into a plain function pointer, the form in which libcurl's variadic
  // setter can take it.
  curl_easy_setopt(
      bare.get(), CURLOPT_WRITEFUNCTION,
      +[](char* data, std::size_t, std::size_t size, std::string* to) { return to->assign(data, size).size(); });
  // The answer is cleared first, so that a failed request cannot pass with the text of the one
  // before. Clearing and checking are not timed.
  const auto each = [&](const std::function<void()>& request) -> TRound {
    return [&, request] {
      answer.clear();
      const double seconds = Seconds(request);
      Require(answer == R"({"id":"1"})", "A small request");
      return seconds;
    };
  };
  // Holds the handle and not a kind of request: it makes GETs until POSTFIELDS is set below, and
  // POSTs from then on. The GET comparison must therefore be finished first.
  const auto reference = each([&] { curl_easy_perform(bare.get()); });
  Compare("Small GET : kept libcurl handle", 10'001, each([&] { answer = component.HttpsGet(url); }), reference,
          TBound::AtMost, 1.25);
  curl_easy_setopt(bare.get(), CURLOPT_POSTFIELDS, "a=1");
  Compare("Small POST : kept libcurl handle", 10'001,
          each([&] { component.HttpsPost(host, "/small", {}, "a=1", answer); }), reference, TBound::AtMost, 1.25);

  // Each request has a component of its own, gone before the next. The set keeps distinct answers,
  // so a single one means that the connection outlived the components.
  std::set<std::string> connections;
  for (int i = 0; i < 1000; ++i) connections.insert(TVOVizodBase().HttpsGet(Server + "/connection"));
  Print("1,000 requests to one host", "TLS connections", static_cast<double>(connections.size()), TBound::AtMost, 1);
}

}  // namespace kalvern::bench
