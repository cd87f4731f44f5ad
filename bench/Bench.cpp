// kalvern_bench SERVER FOLDER, run by scripts/bench. Ours and the reference take turns, so that both meet the same
// machine, and each figure is the median of its rounds.
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <numeric>
#include <random>
#include <set>

#include "kalvern/storage/amazon/VOVizodAmazonCloudDrive.h"
#include "kalvern/storage/gdrive/VOVizodGDrive.h"

namespace {

using namespace kalvern;
/// Does the work once and gives the seconds that count.
using TRound = std::function<double()>;

std::string Server, Folder;

void Require(bool condition, const char* what) {
  if (!condition) throw Exception(std::string(what) + " failed");
}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Print(const char* work, const std::string& figure, double value, double most) {
  std::printf("%-44s %-36s %6.2f  at most %-5g %s\n", work, figure.c_str(), value, most,
              value <= most ? "met" : "MISSED");
  std::fflush(stdout);
}

void Compare(const char* work, int rounds, const TRound& ours, const TRound& reference, double most) {
  std::vector<double> a, b;
  for (int i = 0; i < rounds; ++i) {
    a.push_back(ours());
    b.push_back(reference());
  }
  std::ranges::sort(a);
  std::ranges::sort(b);
  char figure[64];
  std::snprintf(figure, sizeof figure, "%.4g ms against %.4g ms", a[rounds / 2] * 1000, b[rounds / 2] * 1000);
  Print(work, figure, a[rounds / 2] / b[rounds / 2], most);
}

/// A round in a process of its own, as the curl program's is; `peakMiB` rises to the most memory that one took.
TRound InProcess(const std::function<bool()>& work, double& peakMiB) {
  return [work, &peakMiB] {
    DeleteFile(Folder + "/received");
    return Seconds([&] {
      const pid_t child = fork();
      if (child == 0) _exit(work() ? 0 : 1);
      int status = 0;
      rusage usage{};
      wait4(child, &status, 0, &usage);
      Require(status == 0, "A large transfer");
      peakMiB = std::max(peakMiB, static_cast<double>(usage.ru_maxrss) / 1024);
    });
  };
}

TRound CurlProgram(const std::string& arguments) {
  static double ignored = 0;
  return InProcess([=] { return std::system(("exec curl -sf --http1.1 -H Expect: " + arguments).c_str()) == 0; },
                   ignored);
}

/// A host on loopback that answers each request with a listing that has no length and no end. It gives up on a
/// connection after 20 seconds, so that a client without a bound is measured, and not the machine's end.
class TEndlessHost {
 public:
  TEndlessHost() {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    Require(bind(listener, reinterpret_cast<sockaddr*>(&address), size) == 0 && listen(listener, 4) == 0 &&
                getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) == 0,
            "Opening the endless host");
    URL = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/drive/v2/files";
    FChild = fork();
    if (FChild == 0) Serve(listener);
    close(listener);
  }
  TEndlessHost(const TEndlessHost&) = delete;
  TEndlessHost& operator=(const TEndlessHost&) = delete;
  ~TEndlessHost() {
    kill(FChild, SIGKILL);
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

/// Runs before this process has a connection of its own, which its children must not share.
void LargeTransfers() {
  const auto large = Server + "/large", sink = Server + "/sink", received = Folder + "/received";
  const auto download = CurlProgram("-o '" + received + "' " + large);
  const auto upload = CurlProgram("-o /dev/null -T '" + Folder + "/large' " + sink);
  std::int64_t position = 0;
  double peak = 0;
  TVOVizodBase component;
  component.OnDownloadProgress = component.OnUploadProgress = [&](auto*, auto&, auto now, auto) { position = now; };
  const auto ours = [&](const std::function<void()>& work) {
    return InProcess([&, work] { return work(), position == 1 << 30; }, peak);
  };
  const auto send = [&](THTTPCommand command) {
    return ours([&, command] {
      Require(!component.HttpsPut(sink, Folder, "large", {}, "\r\n", command).empty(), "The upload");
    });
  };
  Compare("1 GiB download : curl", 5, ours([&] { component.HttpsGet(large, received, 0); }), download, 0.7);
  Compare("1 GiB download with headers : curl", 5, ours([&] {
            component.HttpsGet(large, {{"A", "1"}}, received, 0);
          }),
          download, 0.7);
  Compare("1 GiB upload : curl -T", 5, send(hcPut), upload, 1);
  Compare("1 GiB multipart upload : curl -T", 5, send(hcPostMultiPart), upload, 1);
  Print("Peak memory of those four", "MiB", peak, 32);

  peak = 0;
  TVOVizodBase logged;
  logged.Logging = true;
  logged.SetLogFileName(Folder + "/download.log");
  Compare("1 GiB download, logged : curl", 5,
          InProcess([&] { return logged.HttpsGet(large, received, 0).empty(); }, peak), download, 0.7);
  Print("Peak memory of a logged 1 GiB download", "MiB", peak, 32);
  Print("Bytes in the log for those five", "bytes", static_cast<double>(GetFileSize(Folder + "/download.log")), 1000);

  peak = 0;
  const TEndlessHost endless;
  InProcess(FailsWithin(4LL << 30, [&] { TVOVizodBase().HttpsGet(endless.URL); }), peak)();
  Print("Peak memory of an endless answer", "MiB", peak, 2.5 * static_cast<double>(HttpAnswerLimit >> 20));

  peak = 0;
  InProcess([] { return amazon::TKoxQelAmazonCloudDrive().Upload(nullptr, Folder + "/large") != nullptr; }, peak)();
  Print("Peak memory of a 1 GiB Amazon upload", "MiB", peak, 32);
}

/// A Google Drive of `count` items, a tenth of them folders, which the server lists in shuffled order.
class TShuffledDrive : public gdrive::TKoxQelGDrive {
 public:
  explicit TShuffledDrive(int count) : FOrder(count) {
    FToken_Access = std::to_string(count);
    std::mt19937 random(count);
    std::iota(FOrder.begin(), FOrder.end(), 0);
    std::shuffle(FOrder.begin(), FOrder.end(), random);
    const auto write = [&](TJSONText& to, int id) {
      const auto parent = id < 10 ? 0 : random() % std::min(id, count / 10);
      to.Add(R"({"id":"item-{}","title":"Item {}","mimeType":"{}","labels":{"trashed":false},)", id, id,
             id < count / 10 ? gdrive::FolderMimeType : "text/plain")
          .Add(R"("modifiedDate":"2014-05-06T10:20:30.000Z","parents":[{"id":"item-{}","isRoot":{}}]})", parent,
               id < 10);
    };
    for (int first = 0; first < count; first += 1000) {
      TJSONText page("{");
      page.AddIf(first + 1000 < count, R"("nextLink":"{}/page-{}-{}?",)", Server, count, first + 1000);
      page.Add(R"("items":[)").AddEach(std::span(FOrder).subspan(first, 1000), ",", write).Add("]}");
      TFileStream(Folder + TAddress("/page-{}-{}", count, first).Text(), TFileStream::TMode::Create).Write(page.Text());
    }
  }

  double Listing() {
    Drive().Clear();
    const double seconds = Seconds([&] { GetDriveInfo(); });
    std::size_t count = 0;
    for (const auto* item = &Drive()[0]; item; item = item->GetNext()) ++count;
    Require(count == FOrder.size(), "The listing");
    return seconds;
  }

 private:
  std::vector<int> FOrder;
};

void DriveListing() {
  TShuffledDrive large(100'000), small(10'000);
  Compare(
      "Google Drive, 100,000 : 10,000 items", 11, [&] { return large.Listing(); }, [&] { return small.Listing(); }, 12);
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
  curl_easy_setopt(
      bare.get(), CURLOPT_WRITEFUNCTION,
      +[](char* data, std::size_t, std::size_t size, std::string* to) { return to->assign(data, size).size(); });
  const auto each = [&](const std::function<void()>& request) -> TRound {
    return [&, request] {
      answer.clear();
      const double seconds = Seconds(request);
      Require(answer == R"({"id":"1"})", "A small request");
      return seconds;
    };
  };
  const auto reference = each([&] { curl_easy_perform(bare.get()); });
  Compare("Small GET : kept libcurl handle", 10'001, each([&] { answer = component.HttpsGet(url); }), reference, 1.25);
  curl_easy_setopt(bare.get(), CURLOPT_POSTFIELDS, "a=1");
  Compare("Small POST : kept libcurl handle", 10'001,
          each([&] { component.HttpsPost(host, "/small", {}, "a=1", answer); }), reference, 1.25);

  std::set<std::string> connections;
  for (int i = 0; i < 1000; ++i) connections.insert(TVOVizodBase().HttpsGet(Server + "/connection"));
  Print("1,000 requests to one host", "TLS connections", static_cast<double>(connections.size()), 1);
}

}  // namespace

int main(int count, char** arguments) try {
  Require(count == 3, "Reading SERVER and FOLDER");
  Server = arguments[1];
  Folder = arguments[2];
  for (auto* host : Hosts.All()) *host = Server;
  LargeTransfers();
  SmallRequests();
  DriveListing();
} catch (const std::exception& error) {
  std::fprintf(stderr, "%s\n", error.what());
  return 1;
}
