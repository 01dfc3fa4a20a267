/*
 * Carries out device requests with SDL calls. The first vibrate() runs findRumble(), which keeps
 * at most one haptic device or one controller open until the destructor closes it; later calls
 * reuse it. A link passes the Device check, is rewritten by forThisPlatform() when not on a phone,
 * and then goes to opener_, whose result is returned.
 */
#include "engine/backend/sdl/SdlDeviceBackend.h"

#include <SDL.h>

#include <cstring>

#include "engine/platform/Device.h"

namespace engine::sdl {
namespace {
constexpr const char* kStoreDetails = "market://details?id=";
constexpr const char* kStoreWebDetails = "https://play.google.com/store/apps/details?id=";
constexpr const char* kStoreSearch = "market://search?q=";
constexpr const char* kStoreWebSearch = "https://play.google.com/store/search?q=";
// 49152 of SDL's maximum 65535, about the same three quarters as the haptic strength below.
constexpr Uint16 kRumbleStrength = 0xC000;
constexpr float kHapticStrength = 0.75f;

bool isPhone() {
  const char* p = SDL_GetPlatform();
  return p && (std::strcmp(p, "Android") == 0 || std::strcmp(p, "iOS") == 0);
}
}  // namespace

SdlDeviceBackend::SdlDeviceBackend(Opener opener) : opener_(std::move(opener)) {
  // Calling an empty std::function throws, so a default is put in. SDL_OpenURL returns 0 on
  // success.
  if (!opener_) opener_ = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
}

SdlDeviceBackend::~SdlDeviceBackend() {
  if (haptic_) SDL_HapticClose(haptic_);
  if (controller_) SDL_GameControllerClose(controller_);
}

// The flag is set whatever the outcome, so a machine without rumble is searched once and not on
// every buzz. Devices that cannot rumble are closed again at once.
void SdlDeviceBackend::findRumble() {
  // Looked for on the first buzz, not at start: opening input devices costs time most runs never need.
  searched_ = true;
  if (SDL_WasInit(SDL_INIT_HAPTIC)) {
    for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
      SDL_Haptic* h = SDL_HapticOpen(i);
      if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
        haptic_ = h;
      else if (h)
        SDL_HapticClose(h);
    }
  }
  // Controllers are tried only when no haptic device was kept, so one buzz does not drive two
  // devices.
  if (!haptic_ && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
      if (!SDL_IsGameController(i)) continue;
      SDL_GameController* g = SDL_GameControllerOpen(i);
      if (g && SDL_GameControllerHasRumble(g))
        controller_ = g;
      else if (g)
        SDL_GameControllerClose(g);
    }
  }
}

void SdlDeviceBackend::vibrate() {
  if (!searched_) findRumble();
  if (haptic_) SDL_HapticRumblePlay(haptic_, kHapticStrength, kVibrationMs);
  if (controller_) SDL_GameControllerRumble(controller_, kRumbleStrength, kRumbleStrength, kVibrationMs);
}

void SdlDeviceBackend::setKeepScreenOn(bool on) {
  if (on)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

std::string SdlDeviceBackend::forThisPlatform(const std::string& url, bool phone) {
  if (phone) return url;
  // A match at position 0 means the link starts with the store prefix; only the prefix is swapped,
  // so the app id or search text after it stays as it was.
  for (auto [store, web] :
       {std::pair{kStoreDetails, kStoreWebDetails}, std::pair{kStoreSearch, kStoreWebSearch}})
    if (url.rfind(store, 0) == 0) return web + url.substr(std::strlen(store));
  return url;
}

bool SdlDeviceBackend::openUrl(const std::string& url) {
  // Device checked the link already; checked again because this is where it leaves the game.
  if (!Device::isOpenableUrl(url)) return false;
  return opener_(forThisPlatform(url, isPhone()));
}

void SdlDeviceBackend::quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  // SDL copies the event into its queue, so a local variable is enough.
  SDL_PushEvent(&e);
}

}  // namespace engine::sdl
