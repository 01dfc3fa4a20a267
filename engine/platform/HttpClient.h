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
// Pictures: getImage delivers the body bytes and the content type. A 2xx answer's bytes are checked
// first (DownloadLimits.h: PNG or JPEG only, the declared size and the length within the request's
// limits); a picture that fails is an error for the caller and nothing decodes it. A backend that can
// decode pictures installs an ImageDecoder, which runs on a decoding thread of its own, one picture at a
// time: the answer's callback then runs at a later poll, with the picture as a sprite. Without a decoder
// (unit tests) the answer carries the checked bytes and header only.
//
// Headless runs make game time go much faster than the clock, so an answer that takes 20 ms of real time
// would arrive seconds of game time late, or not within a script's wait at all: there poll() waits, in
// real time, for the requests under way (holdForAnswers), and a request costs no game time unless it
// takes longer than that.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/platform/DownloadLimits.h"
#include "engine/render/DownloadedPicture.h"
#include "engine/render/SpriteAsset.h"

namespace engine {

class Context;

struct HttpOptions {
  float timeoutSeconds = 10;                   // whole transfer, connecting included
  std::size_t maxBodyBytes = 2 * 1024 * 1024;  // a longer body aborts the transfer with an error
  PictureLimits picture;                       // getImage: what a picture may be before it is decoded
};

struct HttpResponse {
  std::string url;
  int status = 0;  // HTTP status code; 0 when no answer arrived
  std::string body;
  std::string contentType;  // as the server sent it ("text/plain; charset=utf-8"), may be empty
  std::string error;        // empty when an answer arrived, whatever its status; else `body` is empty
  [[nodiscard]] bool answered() const { return error.empty(); }
  /// An answer with a 2xx status.
  [[nodiscard]] bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

struct HttpImage {
  std::string url;
  int status = 0;                       // HTTP status code; 0 when no answer arrived
  std::vector<std::uint8_t> bytes;      // the picture file as it came
  std::string contentType;              // "image/png", ...
  std::optional<PictureHeader> header;  // a 2xx answer that passed the checks (and decoded, with a decoder)
  SpriteRef sprite;                     // decoded picture; nullptr without a decoder
  std::string error;  // empty when an answer arrived (and, for a 2xx answer, passed the checks and decoded)
  [[nodiscard]] bool answered() const { return error.empty(); }
  [[nodiscard]] bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

class HttpClient {
 public:
  using RequestId = std::uint64_t;  // 0 is never a request
  using TextCallback = std::function<void(const HttpResponse&)>;
  using ImageCallback = std::function<void(const HttpImage&)>;
  /// Decodes checked picture bytes of the type and size `header` gives. Returns nullopt and sets `error`
  /// when they do not decode. Runs on the decoding thread: it must touch nothing of the engine.
  using ImageDecoder = std::function<std::optional<DecodedPicture>(
      std::span<const std::uint8_t> bytes, const PictureHeader& header, std::string& error)>;

  explicit HttpClient(Context& engine);
  /// Cancels every request; no callback runs. Waits for the picture being decoded, if any.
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
  [[nodiscard]] std::size_t pending() const { return transfers_.size() + decoding_.size() + failed_.size(); }

  void setImageDecoder(ImageDecoder decoder) {
    decoder_ = decoder ? std::make_shared<const ImageDecoder>(std::move(decoder)) : nullptr;
  }

  /// Headless runs: each poll first waits, in real time, until every request under way has finished
  /// (its picture decoded too), each for at most `seconds` from when it was made; 0 (the default) never
  /// waits. A request that takes longer goes on in the background as in a window.
  void holdForAnswers(float seconds) { hold_ = seconds; }

  /// Advances transfers and runs completion callbacks; never blocks (unless holdForAnswers).
  void poll();

  /// Only http:// and https:// addresses with a host are requested.
  [[nodiscard]] static bool isRequestableUrl(const std::string& url);

 private:
  struct Transfer;
  struct DecodeJob {
    RequestId id = 0;
    std::shared_ptr<const ImageDecoder> decoder;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    PictureHeader header;
  };
  struct Decoded {
    RequestId id = 0;
    std::optional<DecodedPicture> picture;
    std::string error;
  };
  using TimePoint = std::chrono::steady_clock::time_point;
  RequestId start(std::unique_ptr<Transfer> t);
  void conclude(Transfer& t);
  bool startDecoding(std::unique_ptr<Transfer>& t);
  void finish(Transfer& t);
  void waitForHeld();

  void networkLoop();
  void decodeLoop();
  void startThread();
  void handOver(Transfer* add, Transfer* remove);

  Context& engine_;
  void* multi_ = nullptr;  // CURLM*, used by the network thread only (and after it ended)
  RequestId nextId_ = 1;
  std::map<RequestId, std::unique_ptr<Transfer>> transfers_;  // under way on the network thread
  std::vector<std::unique_ptr<Transfer>> retired_;  // cancelled; freed once the network thread let go
  std::vector<std::unique_ptr<Transfer>> failed_;   // failed before going out, told on next poll
  std::map<RequestId, std::unique_ptr<Transfer>> decoding_;  // answered, the picture with the decoder
  std::vector<Transfer*> delivering_;                        // finished, callbacks running in this poll
  std::shared_ptr<const ImageDecoder> decoder_;
  float hold_ = 0;

  // Between the frame loop, the network thread and the decoding thread.
  std::mutex mutex_;
  std::condition_variable changed_;          // something was finished or decoded, or stop_
  std::vector<Transfer*> toAdd_, toRemove_;  // asked by the frame loop
  std::vector<Transfer*> finished_;          // done: the network thread has let go of them
  std::vector<Transfer*> removed_;           // cancelled ones it has let go of
  std::deque<DecodeJob> jobs_;               // for the decoding thread, oldest first
  std::vector<Decoded> decoded_;             // from the decoding thread
  bool stop_ = false;
  std::thread network_;
  std::thread decoding_thread_;
};

}  // namespace engine
