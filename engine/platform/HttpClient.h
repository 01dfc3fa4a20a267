#pragma once
// HTTP requests on libcurl's multi interface, polled once a frame on the main thread.
namespace engine {
class Engine;
class HttpClient {
 public:
  explicit HttpClient(Engine& engine) : engine_(engine) {}
  ~HttpClient();
  /// Advances transfers and runs completion callbacks; never blocks.
  void poll();

 private:
  Engine& engine_;
};
}  // namespace engine
