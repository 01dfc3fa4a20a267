#pragma once
// Device services through SDL: vibration by a haptic device or a game controller's rumble where there is
// one (a desktop usually has neither, and then nothing happens), screen sleep, links handed to the
// system's opener, and quitting the window's loop.
#include <functional>
#include <string>

#include "engine/platform/DeviceBackend.h"

struct _SDL_Haptic;
typedef struct _SDL_Haptic SDL_Haptic;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

namespace engine::sdl {

class SdlDeviceBackend final : public DeviceBackend {
 public:
  static constexpr unsigned kVibrationMs = 400;  // a phone's default short buzz
  using Opener = std::function<bool(const std::string& url)>;

  /// `opener` hands a link to the system (SDL_OpenURL by default; tests replace it).
  explicit SdlDeviceBackend(Opener opener = {});
  ~SdlDeviceBackend() override;
  SdlDeviceBackend(const SdlDeviceBackend&) = delete;
  SdlDeviceBackend& operator=(const SdlDeviceBackend&) = delete;

  void vibrate() override;
  void setKeepScreenOn(bool on) override;
  bool openUrl(const std::string& url) override;
  /// Posts SDL_QUIT, so the window's loop ends after the current frame.
  void quit() override;

  /// Store links name an app that only a phone's store opens; elsewhere they become the store's web page.
  [[nodiscard]] static std::string forThisPlatform(const std::string& url, bool phone);

 private:
  void findRumble();

  Opener opener_;
  SDL_Haptic* haptic_ = nullptr;
  SDL_GameController* controller_ = nullptr;
  bool searched_ = false;
};

}  // namespace engine::sdl
