// The icon server's answers come over the network: whatever bytes a server sends back (status line,
// headers, chunks, compression, redirects, a cut-off body), the client answers each request exactly once,
// with a body within its limit or an error, and a picture only when it passed the checks; the list
// parser and the picture decoder then get what the game would give them. Each input is the whole raw
// answer of a local server that closes the connection after it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/backend/sdl/SdlPictureDecoder.h"
#include "engine/core/Log.h"
#include "engine/platform/DownloadLimits.h"
#include "engine/platform/HttpClient.h"
#include "engine/runtime/Engine.h"
#include "game/services/IconAd.h"

namespace {

constexpr std::size_t kListBytes = engine::kMaxIconListBytes;
constexpr float kTimeout = 2;  // seconds: an answer the server never ends

/// Answers every connection with the current input, after reading the request's head.
class RawServer {
 public:
  RawServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0)
      __builtin_trap();
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { serve(); });
    thread_.detach();  // lives as long as the process
  }
  void setAnswer(std::string a) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(a);
  }
  [[nodiscard]] std::string url(const char* path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  void serve() {
    while (true) {
      int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      std::string head;
      char buf[4096];
      while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        pollfd p{c, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) break;
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        head.append(buf, static_cast<std::size_t>(n));
      }
      std::string answer;
      {
        std::lock_guard lock(mutex_);
        answer = answer_;
      }
      for (std::size_t done = 0; done < answer.size();) {
        ssize_t n = ::send(c, answer.data() + done, answer.size() - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      ::shutdown(c, SHUT_RDWR);
      ::close(c);
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::string answer_;
  std::thread thread_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static RawServer* server = new RawServer;
  static engine::Engine* e = [] {
    engine::setLogToStderr(false);
    auto* made = new engine::Engine({.contentDir = {}, .settingsFile = {}, .seed = 1});
    engine::sdl::installPictureDecoder(made->http());
    made->http().holdForAnswers(kTimeout + 1);
    return made;
  }();
  server->setAnswer(std::string(reinterpret_cast<const char*>(data), size));

  int texts = 0, images = 0;
  std::optional<engine::HttpResponse> text;
  std::optional<engine::HttpImage> image;
  e->http().getText(server->url("/list.json"), nullptr,
                    [&](const engine::HttpResponse& r) {
                      ++texts;
                      text = r;
                    },
                    {.timeoutSeconds = kTimeout, .maxBodyBytes = kListBytes});
  e->http().getImage(server->url("/icons/1.png"), nullptr,
                     [&](const engine::HttpImage& i) {
                       ++images;
                       image = i;
                     },
                     {.timeoutSeconds = kTimeout, .maxBodyBytes = engine::kMaxPictureBytes + 1});
  for (int i = 0; i < 1000 && (texts == 0 || images == 0); ++i) e->frame(1.0f / 60);
  if (texts != 1 || images != 1 || e->http().pending() != 0) __builtin_trap();

  if (text->answered()) {
    if (text->body.size() > kListBytes || text->status < 100 || text->status > 999) __builtin_trap();
    std::string error;
    auto records = game::ParseIconList(text->body, error, engine::kMaxIconListRecords);
    if (records.size() > engine::kMaxIconListRecords || (!error.empty() && !records.empty()))
      __builtin_trap();
  } else if (!text->body.empty()) {
    __builtin_trap();
  }
  if (image->header || image->sprite) {
    const bool checked = image->answered() && image->status >= 200 && image->status < 300 && image->header &&
                         image->bytes.size() <= engine::kMaxPictureBytes &&
                         image->header->width <= engine::kMaxPictureSide &&
                         image->header->height <= engine::kMaxPictureSide;
    if (!checked) __builtin_trap();
    if (image->sprite && (image->sprite->pixelSize.x != static_cast<float>(image->header->width) ||
                          image->sprite->pixelSize.y != static_cast<float>(image->header->height)))
      __builtin_trap();
  }
  return 0;
}
