#include "engine/backend/sdl/SdlSession.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>

namespace engine::sdl {

SdlSession::SdlSession(const SdlSessionDef& def) {
  // Each physical touch must arrive once, as a finger: without these SDL also reports it as a mouse
  // click (and a mouse click as a finger), and one tap would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The first tap on an unfocused window should reach the game, as it does on a phone.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (def.offscreen) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || !*driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  subsystems_ = def.subsystems | SDL_INIT_VIDEO;
  if (SDL_InitSubSystem(subsystems_) != 0) {
    error_ = SDL_GetError();
    subsystems_ = 0;
    return;
  }
  // PNG for bitmap assets and for screenshots; SVG needs no flag.
  image_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  if (TTF_Init() == 0) {
    ttf_ = true;
  } else {
    error_ = TTF_GetError();
    return;
  }
  ok_ = true;
}

SdlSession::~SdlSession() {
  if (ttf_) TTF_Quit();
  if (image_) IMG_Quit();
  if (subsystems_) SDL_QuitSubSystem(subsystems_);
  // The last session out turns the lights off, so a later session starts with fresh hints and drivers.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace engine::sdl
