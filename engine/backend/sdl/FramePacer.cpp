#include "engine/backend/sdl/FramePacer.h"

#include <SDL.h>

#include <cmath>

namespace engine::sdl {

FramePacer::FramePacer(double capSeconds)
    : cap_(capSeconds > 0 ? capSeconds : 0), frequency_(SDL_GetPerformanceFrequency()) {}

float FramePacer::clampFrameSeconds(double seconds) {
  if (!(seconds > 0)) return 0;  // also NaN: a counter that went backwards
  return seconds > kMaxFrameSeconds ? kMaxFrameSeconds : static_cast<float>(seconds);
}

float FramePacer::beginFrame() {
  uint64_t now = SDL_GetPerformanceCounter();
  float dt = started_
                 ? clampFrameSeconds(static_cast<double>(now - frameStart_) / static_cast<double>(frequency_))
                 : kNominalFrameSeconds;
  started_ = true;
  frameStart_ = now;
  return dt;
}

void FramePacer::endFrame() {
  if (cap_ <= 0 || !started_) return;
  double spent =
      static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) / static_cast<double>(frequency_);
  double left = cap_ - spent;
  // SDL_Delay sleeps whole milliseconds and may oversleep; leaving the last fraction keeps 60 fps steady.
  if (left > 0.001) SDL_Delay(static_cast<Uint32>(std::floor(left * 1000)));
}

}  // namespace engine::sdl
