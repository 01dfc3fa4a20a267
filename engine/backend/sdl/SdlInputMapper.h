#pragma once
// Turns SDL's mouse, finger and key events into the engine's touches and back key.
//
// The mouse is touch 0, the primary pointer. Fingers get ids 1..n, except that the first finger down
// while no mouse button is held (and nothing else is touch 0) becomes touch 0, so a phone's first touch
// is the primary pointer. Positions are drawable pixels with the origin at the bottom-left, y up: SDL
// reports the mouse in window points, which differ from pixels on high-DPI screens.
#include <map>
#include <set>
#include <utility>

#include <SDL_events.h>

#include "engine/core/Math.h"

namespace engine {
class Input;
}

namespace engine::sdl {

class SdlInputMapper {
 public:
  explicit SdlInputMapper(Input& input) : input_(input) {}

  /// The window's size in points and its drawable size in pixels.
  void setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  /// Passes on one event; false when it was not input.
  bool handle(const SDL_Event& e);
  /// Cancels every touch that is down (the window was hidden: its releases would never arrive).
  void cancelAll();

  [[nodiscard]] bool mouseHeld() const { return mouseHeld_; }

 private:
  using FingerKey = std::pair<SDL_TouchID, SDL_FingerID>;
  [[nodiscard]] Vec2 fromWindow(float x, float y) const;
  [[nodiscard]] Vec2 fromNormalised(float x, float y) const;
  int takeId();

  Input& input_;
  float windowW_ = 1, windowH_ = 1, drawableW_ = 1, drawableH_ = 1;
  bool mouseHeld_ = false;
  std::map<FingerKey, int> fingers_;
  std::set<int> usedIds_;
};

}  // namespace engine::sdl
