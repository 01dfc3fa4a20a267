// What the network costs the frame loop.
//
//   BM_TwentyHttpsRequests  twenty HTTPS requests started at once to a local port that accepts and never
//                           answers (their TLS set-up, certificates and all, is under way), then the
//                           frame loop's share, HttpClient::poll(), once a millisecond for 150 ms. The time
//                           is that of one poll on average; `max_poll_ms` is the longest one. Budget: every
//                           poll under 1 ms.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "engine/platform/HttpClient.h"
#include "engine/runtime/Engine.h"

namespace {

/// A listening socket that never accepts: the kernel completes each connection, nobody answers.
class SilentPort {
 public:
  SilentPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 64);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~SilentPort() { ::close(fd_); }
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;
  [[nodiscard]] int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

void BM_TwentyHttpsRequests(benchmark::State& state) {
  engine::setLogToStderr(false);
  SilentPort port;
  std::string url = "https://127.0.0.1:" + std::to_string(port.port()) + "/";
  double longest = 0;
  for (auto _ : state) {
    engine::Engine e({.contentDir = {}, .settingsFile = {}, .seed = 1});
    for (int i = 0; i < 20; ++i)
      e.http().getText(url, nullptr, [](const engine::HttpResponse&) {}, {.timeoutSeconds = 5});
    double polls = 0, total = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
    while (std::chrono::steady_clock::now() < end) {
      auto before = std::chrono::steady_clock::now();
      e.http().poll();
      double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
      longest = std::max(longest, ms);
      total += ms;
      ++polls;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    state.SetIterationTime(total / polls / 1000);  // seconds of one poll, on average
  }
  state.counters["max_poll_ms"] = longest;
}
BENCHMARK(BM_TwentyHttpsRequests)->Iterations(5)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
