#pragma once
// Starts SDL and its image and font libraries for the lifetime of one object, and stops them again.
// Nested sessions are fine: SDL counts subsystem starts.
#include <cstdint>
#include <string>

namespace engine::sdl {

struct SdlSessionDef {
  uint32_t subsystems = 0;  // SDL_INIT_* flags; video is always started
  bool offscreen = false;   // use the offscreen video driver unless SDL_VIDEODRIVER names another
};

class SdlSession {
 public:
  explicit SdlSession(const SdlSessionDef& def);
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;

  /// False when SDL could not start; `error()` says why.
  [[nodiscard]] bool ok() const { return ok_; }
  [[nodiscard]] const std::string& error() const { return error_; }

 private:
  uint32_t subsystems_ = 0;
  bool ok_ = false, image_ = false, ttf_ = false;
  std::string error_;
};

}  // namespace engine::sdl
