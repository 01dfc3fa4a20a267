#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the HTTP client's tests: one thread, one connection at a
// time, canned answers by path. It stops (and its thread ends) when it goes out of scope.
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace kitchen_test {

struct CannedAnswer {
  int status = 200;
  std::string contentType = "text/plain";
  std::string body;
  bool sendLength = true;  // false: no Content-Length, the body ends when the connection closes
  bool hang = false;       // read the request, then never answer
};

class LocalHttpServer {
 public:
  explicit LocalHttpServer(std::map<std::string, CannedAnswer> answers);
  ~LocalHttpServer();

  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] std::string url(const std::string& path) const;
  [[nodiscard]] int requestsServed() const { return served_.load(); }

  /// A port on 127.0.0.1 on which nothing listens (bound, then closed).
  static int closedPort();

 private:
  void run();
  void serve(int fd);

  std::map<std::string, CannedAnswer> answers_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> served_{0};
  std::vector<int> parked_;  // connections left hanging on purpose, closed at the end
  std::thread thread_;
};

}  // namespace kitchen_test
