#pragma once
// A picture to draw into in tests: SDL's software renderer on a plain surface, with pixel probes in the
// engine's screen coordinates (origin bottom-left, y up).
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlSession.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace kitchen_test {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

/// True when every channel is within `tolerance` of the expected one.
inline bool nearWithin(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}
/// The same colour but for the edge smoothing of rasterising and filtering.
inline bool near(Rgb a, Rgb b) {
  return nearWithin(a, b, 12);
}

class SoftwareCanvas {
 public:
  SoftwareCanvas(int width, int height)
      : session_({0, true}),
        surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {}
  ~SoftwareCanvas() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  SoftwareCanvas(const SoftwareCanvas&) = delete;
  SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

  [[nodiscard]] bool ok() const { return session_.ok() && renderer_; }
  SDL_Renderer* renderer() { return renderer_; }
  SDL_Surface* surface() { return surface_; }

  /// The pixel at engine screen coordinates (x right, y up from the bottom row).
  Rgb at(int x, int y) {
    SDL_RenderFlush(renderer_);
    int row = surface_->h - 1 - y;
    if (x < 0 || row < 0 || x >= surface_->w || row >= surface_->h) return {-1, -1, -1};
    auto* p = static_cast<Uint32*>(surface_->pixels) + row * (surface_->pitch / 4) + x;
    Uint8 r, g, b;
    SDL_GetRGB(*p, surface_->format, &r, &g, &b);
    return {r, g, b};
  }
  Rgb at(engine::Vec2 p) { return at(static_cast<int>(p.x), static_cast<int>(p.y)); }

 private:
  engine::sdl::SdlSession session_;
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
};

/// Collects the log lines written while it lives.
class LogCapture {
 public:
  LogCapture() {
    engine::setLogToStderr(false);
    engine::setLogSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() {
    engine::setLogSink(nullptr);
    engine::setLogToStderr(true);
  }
  [[nodiscard]] int count(const std::string& part) const {
    int n = 0;
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) ++n;
    return n;
  }
  std::vector<std::string> lines;
};

}  // namespace kitchen_test
