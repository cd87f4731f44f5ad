// kalvern_bench SERVER FOLDER, run by scripts/bench. Ours and the reference take turns, so that each pair of a round
// meets the same machine; a figure is the median of the pairs' ratios, beside their spread.
#include <curl/curl.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <barrier>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>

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

enum class TBound { None, AtMost, Under, AtLeast };

/// The verdict is given on the value as printed, so that a row never reads "1.05, at most 1.05, MISSED".
void Print(const char* work, const std::string& figure, double value, TBound bound = TBound::None, double target = 0) {
  const double shown = std::round(value * 100) / 100;
  const bool met = bound == TBound::AtMost  ? shown <= target
                   : bound == TBound::Under ? shown < target
                                            : shown >= target;
  static const char* const Words[] = {"", "at most", "under", "at least"};
  std::printf("%-58s %-44s %8.2f", work, figure.c_str(), shown);
  if (bound != TBound::None)
    std::printf("  %-8s %-5g %s", Words[static_cast<int>(bound)], target, met ? "met" : "MISSED");
  std::printf("\n");
  std::fflush(stdout);
}

double Median(std::vector<double> values) {
  std::ranges::sort(values);
  const auto middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

/// Runs the works in turns, so that each round meets all of them on the same machine; gives each one's seconds.
std::vector<std::vector<double>> Turns(int rounds, const std::vector<TRound>& works) {
  std::vector<std::vector<double>> seconds(works.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < works.size(); ++i) seconds[i].push_back(works[i]());
  }
  return seconds;
}

/// The median of the ratios of one round's pair, with their spread and both medians.
void Ratio(const char* work, const std::vector<double>& ours, const std::vector<double>& reference,
           TBound bound = TBound::None, double target = 0, const char* unit = "ms", double scale = 1000) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < ours.size(); ++i) ratios.push_back(ours[i] / reference[i]);
  char figure[96];
  std::snprintf(figure, sizeof figure, "%.4g : %.4g %s, %.2f to %.2f", Median(ours) * scale, Median(reference) * scale,
                unit, *std::ranges::min_element(ratios), *std::ranges::max_element(ratios));
  Print(work, figure, Median(ratios), bound, target);
}

void Compare(const char* work, int rounds, const TRound& ours, const TRound& reference, TBound bound, double target) {
  const auto seconds = Turns(rounds, {ours, reference});
  Ratio(work, seconds[0], seconds[1], bound, target);
}

/// The seconds of processor time that a process has used; of this one when `pid` is 0.
double ProcessorSeconds(pid_t pid = 0) {
  if (pid == 0) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
  }
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; fields >> field && i <= 15; ++i) {
    if (i >= 14) ticks += std::stod(field);  // utime and stime
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

pid_t Nginx() {
  pid_t pid = 0;
  std::ifstream(Folder + "/nginx.pid") >> pid;
  return pid;
}

/// The share of a round's time in which nginx was busy.
TRound NginxBusy(const TRound& work, double& busiest) {
  return [work, &busiest] {
    const double before = ProcessorSeconds(Nginx());
    const double seconds = work();
    busiest = std::max(busiest, (ProcessorSeconds(Nginx()) - before) / seconds);
    return seconds;
  };
}

/// The bytes that this process has allocated and not freed, in all its threads' arenas.
double Allocated() {
  const auto heap = mallinfo2();
  return static_cast<double>(heap.uordblks + heap.hblkhd);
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
  constexpr int Rounds = 11;
  const auto large = Server + "/large", sink = Server + "/sink", received = Folder + "/received";
  std::int64_t position = 0;
  TVOVizodBase component;
  component.SetLogFileName(Folder + "/log");
  component.OnDownloadProgress = component.OnUploadProgress = [&](auto*, auto&, auto now, auto) { position = now; };
  // Each form's peak memory: logging off, then on.
  std::vector<std::pair<const char*, std::array<double, 2>>> peaks;
  peaks.reserve(4);  // the rounds keep addresses of its items
  const auto ours = [&](const char* form, const std::function<void()>& work) {
    auto& peak = peaks.emplace_back(form, std::array<double, 2>{}).second;
    std::array<TRound, 2> rounds;
    for (int logging = 0; logging < 2; ++logging) {
      rounds[logging] = InProcess(
          [&, work, logging] {
            component.Logging = logging != 0;
            DeleteFile(Folder + "/log");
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

  get[1]();
  Print("Bytes in the log of a logged 1 GiB download", "bytes",
        static_cast<double>(std::filesystem::file_size(Folder + "/log")), TBound::AtMost, 1000);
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
  InProcess(FailsWithin(4LL << 30, [&] { TVOVizodBase().HttpsGet(endless.URL); }), peak)();
  Print("Peak memory of an endless answer", "MiB", peak, TBound::AtMost,
        2.5 * static_cast<double>(HttpAnswerLimit >> 20));

  peak = 0;
  InProcess([] { return amazon::TKoxQelAmazonCloudDrive().Upload(nullptr, Folder + "/large") != nullptr; }, peak)();
  Print("Peak memory of a 1 GiB Amazon upload", "MiB", peak, TBound::Under, 32);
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
      "Google Drive, 100,000 : 10,000 items", 11, [&] { return large.Listing(); }, [&] { return small.Listing(); },
      TBound::AtMost, 11);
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
  Compare("Small GET : kept libcurl handle", 10'001, each([&] { answer = component.HttpsGet(url); }), reference,
          TBound::AtMost, 1.25);
  curl_easy_setopt(bare.get(), CURLOPT_POSTFIELDS, "a=1");
  Compare("Small POST : kept libcurl handle", 10'001,
          each([&] { component.HttpsPost(host, "/small", {}, "a=1", answer); }), reference, TBound::AtMost, 1.25);

  std::set<std::string> connections;
  for (int i = 0; i < 1000; ++i) connections.insert(TVOVizodBase().HttpsGet(Server + "/connection"));
  Print("1,000 requests to one host", "TLS connections", static_cast<double>(connections.size()), TBound::AtMost, 1);
}

std::size_t Collect(char* data, std::size_t /*one*/, std::size_t size, std::string* to) {
  to->append(data, size);
  return size;
}

/// The connections that nginx has accepted, asked over its socket in the folder; that question is one of them.
double Accepted() {
  std::string status;
  const std::unique_ptr<CURL, void (*)(CURL*)> handle(curl_easy_init(), curl_easy_cleanup);
  curl_easy_setopt(handle.get(), CURLOPT_UNIX_SOCKET_PATH, (Folder + "/answers").c_str());
  curl_easy_setopt(handle.get(), CURLOPT_URL, "http://localhost/status");
  curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &status);
  curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, Collect);
  Require(curl_easy_perform(handle.get()) == CURLE_OK, "Asking nginx");
  // "Active connections: 1 \nserver accepts handled requests\n 10 10 20 \n..."
  std::istringstream lines(status.substr(status.find('\n', status.find("requests")) + 1));
  double accepted = 0;
  lines >> accepted;
  return accepted;
}

/// What a load of small requests on many threads came to.
struct TLoad {
  double Requests = 0, Seconds = 0, ProcessorSeconds = 0, Connections = 0;
  /// The bytes that the threads allocated, with their kept connections, while they waited to end; their stacks aside.
  double ThreadMemory = 0;
};

/// Each thread makes its `request` function, and calls it until the time is up: it gives whether the answer was right.
TLoad Load(int threads, double seconds, const std::function<std::function<bool()>(int thread)>& request) {
  TLoad load;
  std::atomic<bool> stop = false;
  std::atomic<std::int64_t> requests = 0;
  std::atomic<bool> wrong = false;
  std::barrier done(threads + 1), measured(threads + 1);
  const double before = Allocated(), accepted = Accepted(), processor = ProcessorSeconds();
  std::vector<std::thread> workers;
  const auto start = std::chrono::steady_clock::now();
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      auto next = request(t);
      std::int64_t count = 0;
      for (; !stop; ++count) wrong = wrong || !next();
      requests += count;
      done.arrive_and_wait();
      measured.arrive_and_wait();
    });
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  done.arrive_and_wait();
  load.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  load.ProcessorSeconds = ProcessorSeconds() - processor;
  load.ThreadMemory = (Allocated() - before) / threads;
  load.Connections = Accepted() - accepted - 1;
  load.Requests = static_cast<double>(requests);
  measured.arrive_and_wait();
  for (auto& worker : workers) worker.join();
  Require(!wrong, "A request of the load");
  return load;
}

/// `count` components, a share of them on each of 16 threads, make small GETs and POSTs in turn; against bare libcurl
/// with one kept handle for each thread.
void ManyUsers(int count) {
  constexpr int Threads = 16, Rounds = 11;
  constexpr double RoundSeconds = 1;
  const auto url = Server + "/small", host = TVOVizodBase::ExtractServer(url);
  const double before = Allocated();
  std::vector<std::unique_ptr<TVOVizodBase>> components(count);
  for (auto& component : components) component = std::make_unique<TVOVizodBase>();
  const double perComponent = (Allocated() - before) / count;

  const auto ours = [&](int thread) {
    return [&, thread, next = std::size_t(thread), get = true, answer = std::string()]() mutable {
      auto& component = *components[next];
      next = (next + Threads) % components.size();
      answer.clear();
      if (get = !get; get) {
        answer = component.HttpsGet(url);
      } else {
        component.HttpsPost(host, "/small", {}, "a=1", answer);
      }
      return answer == R"({"id":"1"})";
    };
  };
  const auto bare = [&](int) {
    std::shared_ptr<CURL> handle(curl_easy_init(), curl_easy_cleanup);
    auto answer = std::make_shared<std::string>();
    curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_CAINFO, std::getenv("SSL_CERT_FILE"));
    curl_easy_setopt(handle.get(), CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
    curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, answer.get());
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, Collect);
    return [handle, answer, get = true]() mutable {
      answer->clear();
      if (get = !get; get) {
        curl_easy_setopt(handle.get(), CURLOPT_HTTPGET, 1L);
      } else {
        curl_easy_setopt(handle.get(), CURLOPT_POSTFIELDS, "a=1");
      }
      return curl_easy_perform(handle.get()) == CURLE_OK && *answer == R"({"id":"1"})";
    };
  };

  std::vector<double> oursPerRequest, barePerRequest, oursProcessor, bareProcessor;
  double connections = 0, oursThread = 0, bareThread = 0, nginxBusy = 0;
  for (int round = 0; round < Rounds; ++round) {
    const auto measure = [&](auto&& make, std::vector<double>& perRequest, std::vector<double>& processor,
                             double& thread) {
      const double nginx = ProcessorSeconds(Nginx());
      const auto load = Load(Threads, RoundSeconds, make);
      nginxBusy = std::max(nginxBusy, (ProcessorSeconds(Nginx()) - nginx) / load.Seconds);
      perRequest.push_back(load.Seconds / load.Requests);
      processor.push_back(load.ProcessorSeconds / load.Requests);
      thread = std::max(thread, load.ThreadMemory);
      return load;
    };
    connections = std::max(connections, measure(ours, oursPerRequest, oursProcessor, oursThread).Connections);
    measure(bare, barePerRequest, bareProcessor, bareThread);
  }

  std::vector<double> throughput;  // ours : bare, in requests per second
  for (int round = 0; round < Rounds; ++round) throughput.push_back(barePerRequest[round] / oursPerRequest[round]);
  const auto name = [&](const char* what) { return std::to_string(count) + " components on 16 threads: " + what; };
  char figure[96];
  std::snprintf(figure, sizeof figure, "%.0f : %.0f per second, %.2f to %.2f", 1 / Median(oursPerRequest),
                1 / Median(barePerRequest), *std::ranges::min_element(throughput),
                *std::ranges::max_element(throughput));
  Print(name("requests : bare libcurl").c_str(), figure, Median(throughput), TBound::AtLeast, 0.9);
  Ratio(name("processor time a request : bare").c_str(), oursProcessor, bareProcessor, TBound::None, 0, "µs", 1e6);
  Print(name("share of the time that nginx is busy").c_str(), "the most of its rounds", nginxBusy);
  Print(name("TLS connections a thread").c_str(), "the most of its rounds", connections / Threads, TBound::AtMost, 1);
  Print(name("memory of an idle component").c_str(), "KiB", perComponent / 1024, TBound::AtMost, 8);
  std::snprintf(figure, sizeof figure, "KiB; bare libcurl's %.0f KiB", bareThread / 1024);
  Print(name("memory of a thread, its connection kept").c_str(), figure, oursThread / 1024);
}

}  // namespace

int main(int count, char** arguments) try {
  // A third argument, "many", runs only the figures for many users.
  const bool manyOnly = count == 4 && std::string_view(arguments[3]) == "many";
  Require(count == 3 || manyOnly, "Reading SERVER, FOLDER and, optionally, many");
  Server = arguments[1];
  Folder = arguments[2];
  for (auto* host : Hosts.All()) *host = Server;
  if (!manyOnly) {
    LargeTransfers();
    SmallRequests();
  }
  ManyUsers(1'000);
  ManyUsers(10'000);
  if (!manyOnly) DriveListing();
} catch (const std::exception& error) {
  std::fprintf(stderr, "%s\n", error.what());
  return 1;
}
