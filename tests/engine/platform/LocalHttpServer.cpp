/*
 * Serves canned HTTP answers on the loopback address from a background thread. The constructor
 * opens the listening socket and starts the thread; run() waits for connections and hands them one
 * after another to serve(), which reads the request head, looks up its path and writes the answer.
 * A stop flag ends the waiting loops, and the destructor joins the thread before closing the
 * sockets it used.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace kitchen_test {
namespace {

// Nothing in a test should need the server for longer; past this it stops on its own.
constexpr auto kMaxLifetime = std::chrono::seconds(30);
constexpr int kPollMs = 20;

int listenOn(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket");
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the kernel for a free port; getsockname() below reads back which one it chose.
  a.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    throw std::runtime_error("bind/listen");
  }
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

void sendAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;  // the client gave up (a body over its limit): fine
    done += static_cast<size_t>(n);
  }
}

const char* reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

}  // namespace

LocalHttpServer::LocalHttpServer(std::map<std::string, CannedAnswer> answers) : answers_(std::move(answers)) {
  // Listening begins before the thread starts, so a client may connect as soon as the constructor
  // returns: the kernel queues it until run() accepts.
  listenFd_ = listenOn(port_);
  thread_ = std::thread([this] { run(); });
}

LocalHttpServer::~LocalHttpServer() {
  stop_ = true;
  // parked_ has no lock; it can be read below because the thread that fills it has ended.
  thread_.join();
  for (int fd : parked_) ::close(fd);
  ::close(listenFd_);
}

std::string LocalHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LocalHttpServer::closedPort() {
  int port = 0;
  int fd = listenOn(port);
  ::close(fd);
  return port;
}

void LocalHttpServer::run() {
  auto end = std::chrono::steady_clock::now() + kMaxLifetime;
  while (!stop_ && std::chrono::steady_clock::now() < end) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) serve(fd);
  }
}

void LocalHttpServer::serve(int fd) {
  std::string request;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < end && !stop_) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    char buf[4096];
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    request.append(buf, static_cast<size_t>(n));
  }
  // Counted before the answer goes out, so a client that has its reply finds its own request in
  // requestsServed(). Hung requests count too.
  ++served_;
  // "GET /path HTTP/1.1"
  size_t a = request.find(' '), b = request.find(' ', a + 1);
  // For "GET /a HTTP/1.1" the spaces are at 3 and 6, which gives substr(4, 2), "/a". A line
  // without two spaces gives an empty path.
  std::string path = a == std::string::npos || b == std::string::npos ? "" : request.substr(a + 1, b - a - 1);
  auto it = answers_.find(path);
  CannedAnswer answer = it != answers_.end() ? it->second : CannedAnswer{404, "text/plain", "no such page"};
  if (answer.hang) {
    // Left open so that the client runs into its own timeout instead of seeing a closed
    // connection.
    parked_.push_back(fd);
    return;
  }
  std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + reason(answer.status) + "\r\n";
  head += "Content-Type: " + answer.contentType + "\r\n";
  if (answer.sendLength) head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
  head += "Connection: close\r\n\r\n";
  sendAll(fd, head + answer.body);
  ::close(fd);
}

}  // namespace kitchen_test
