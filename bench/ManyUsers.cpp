// Many components on many threads against bare libcurl with one kept handle for each thread.
#include <curl/curl.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <thread>

#include "Harness.h"
#include "kalvern/core/VOVizodBase.h"

namespace kalvern::bench {
namespace {

/// The bytes that this process has allocated and not freed, in all its threads' arenas.
double Allocated() {
  const auto heap = mallinfo2();
  return static_cast<double>(heap.uordblks + heap.hblkhd);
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

}  // namespace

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
  // The same request head as ours, so that the figures compare the work around libcurl and not a shorter request.
  const auto agent = TVOVizodBase().Agent;
  static char accept[] = "Accept:", type[] = "Content-Type:", expect[] = "Expect:";
  static curl_slist headers[] = {{accept, &headers[1]}, {type, &headers[2]}, {expect, nullptr}};
  const auto bare = [&](int) {
    std::shared_ptr<CURL> handle(curl_easy_init(), curl_easy_cleanup);
    auto answer = std::make_shared<std::string>();
    curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_HTTPHEADER, headers);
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
  Ratio(name("processor time a request : bare").c_str(), oursProcessor, bareProcessor, TBound::AtMost, 1.1, "µs", 1e6);
  Print(name("share of the time that nginx is busy").c_str(), "the most of its rounds", nginxBusy);
  Print(name("TLS connections a thread").c_str(), "the most of its rounds", connections / Threads, TBound::AtMost, 1);
  Print(name("memory of an idle component").c_str(), "KiB", perComponent / 1024, TBound::AtMost, 8);
  std::snprintf(figure, sizeof figure, "KiB; bare libcurl's %.0f KiB", bareThread / 1024);
  Print(name("memory of a thread, its connection kept").c_str(), figure, oursThread / 1024);
}

}  // namespace kalvern::bench
