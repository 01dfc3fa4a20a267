#pragma once
// HTTP requests on libcurl's multi interface, driven by a network thread of their own.
//
// The frame loop never does network work: connecting, name lookups and TLS set-up (tens of milliseconds
// per HTTPS request) all happen on the network thread. A request is handed over; poll() (called by the
// engine every frame) only collects what has finished and calls back, at the callback boundary. A
// callback never runs inside the call that made the request, even when the request fails at once (refused
// address, offline): it runs on the next poll, like any other answer.
//
// A callback belongs to an owner; when the owner is gone by the time the answer arrives, the callback is
// dropped silently. An answer with any status (404 included) is a transport success: `error` is empty
// and `status` says what the server said.
//
// Pictures: getImage delivers the body bytes and the content type. A window backend that can decode
// pictures installs an ImageDecoder; then the answer also carries the picture as a sprite. Headless runs
// have no decoder and get the bytes only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteAsset.h"

namespace engine {

class Context;

struct HttpOptions {
  float timeoutSeconds = 10;                   // whole transfer, connecting included
  std::size_t maxBodyBytes = 2 * 1024 * 1024;  // a longer body aborts the transfer with an error
};

struct HttpResponse {
  std::string url;
  int status = 0;  // HTTP status code; 0 when no answer arrived
  std::string body;
  std::string contentType;  // as the server sent it ("text/plain; charset=utf-8"), may be empty
  std::string error;        // empty when an answer arrived, whatever its status
  [[nodiscard]] bool answered() const { return error.empty(); }
  /// An answer with a 2xx status.
  [[nodiscard]] bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

struct HttpImage {
  std::string url;
  int status = 0;                   // HTTP status code; 0 when no answer arrived
  std::vector<std::uint8_t> bytes;  // the picture file as it came
  std::string contentType;          // "image/png", ...
  SpriteRef sprite;                 // decoded picture; nullptr without a decoder (headless)
  std::string error;                // empty when an answer arrived (and, with a decoder, it decoded)
  [[nodiscard]] bool answered() const { return error.empty(); }
  [[nodiscard]] bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

class HttpClient {
 public:
  using RequestId = std::uint64_t;  // 0 is never a request
  using TextCallback = std::function<void(const HttpResponse&)>;
  using ImageCallback = std::function<void(const HttpImage&)>;
  /// Turns picture bytes into a sprite (pivot at the centre, 100 pixels per world unit). Returns
  /// nullptr and sets `error` when the bytes are no picture it can read. Runs on the main thread.
  using ImageDecoder = std::function<SpriteRef(const HttpImage& image, std::string& error)>;

  explicit HttpClient(Context& engine);
  /// Cancels every request; no callback runs.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// GET of a text. `owner` nullptr: the callback always runs.
  RequestId getText(const std::string& url, Ref<Object> owner, TextCallback done, HttpOptions options = {});
  /// GET of a picture (see ImageDecoder).
  RequestId getImage(const std::string& url, Ref<Object> owner, ImageCallback done, HttpOptions options = {});
  /// GET whose answer nobody reads (counting a tap on a server).
  RequestId send(const std::string& url, HttpOptions options = {});

  /// Drops a request; its callback never runs. Unknown or finished ids are ignored.
  void cancel(RequestId id);
  void cancelAll();
  /// Requests whose callback has not run yet.
  [[nodiscard]] std::size_t pending() const { return transfers_.size() + failed_.size(); }

  void setImageDecoder(ImageDecoder decoder) { decoder_ = std::move(decoder); }

  /// Advances transfers and runs completion callbacks; never blocks.
  void poll();

  /// Only http:// and https:// addresses with a host are requested.
  [[nodiscard]] static bool isRequestableUrl(const std::string& url);

 private:
  struct Transfer;
  RequestId start(std::unique_ptr<Transfer> t);
  void finish(Transfer& t);

  void networkLoop();
  void startThread();
  void handOver(Transfer* add, Transfer* remove);

  Context& engine_;
  void* multi_ = nullptr;  // CURLM*, used by the network thread only (and after it ended)
  RequestId nextId_ = 1;
  std::map<RequestId, std::unique_ptr<Transfer>> transfers_;  // under way on the network thread
  std::vector<std::unique_ptr<Transfer>> retired_;  // cancelled; freed once the network thread let go
  std::vector<std::unique_ptr<Transfer>> failed_;   // failed before going out, told on next poll
  std::vector<Transfer*> delivering_;               // finished, callbacks running in this poll
  ImageDecoder decoder_;

  // Between the frame loop and the network thread.
  std::mutex mutex_;
  std::vector<Transfer*> toAdd_, toRemove_;  // asked by the frame loop
  std::vector<Transfer*> finished_;          // done: the network thread has let go of them
  std::vector<Transfer*> removed_;           // cancelled ones it has let go of
  bool stop_ = false;
  std::thread network_;
};

}  // namespace engine
