/*
 * Shares one press of the back key between several readers, so that the first to take it keeps the
 * others from acting on it. Each query calls forgetReleased() first, so the state is brought up to
 * date on demand, without a per-frame update.
 */
#include "game/shell/BackKey.h"

#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"

namespace game {

bool BackKey::taken_ = false;
bool BackKey::cardAbove_ = false;
// The largest value stands for "no press yet", so the first press differs from it and starts free.
uint64_t BackKey::pressFrame_ = ~uint64_t{0};

void BackKey::reset() {
  taken_ = false;
  cardAbove_ = false;
  pressFrame_ = ~uint64_t{0};
}

void BackKey::forgetReleased(engine::Engine& engine) {
  const engine::Input& in = engine.input();
  const uint64_t frame = engine.clock().frameCount();
  if (in.backKeyDown()) {
    if (frame != pressFrame_) taken_ = false;  // a new press starts free (once: others may take it after)
    pressFrame_ = frame;
  } else if (!in.backKeyHeld()) {
    taken_ = false;  // let go
  }
}

bool BackKey::takeDown(engine::Engine& engine) {
  forgetReleased(engine);
  if (cardAbove_) return false;
  return takeDownAbove(engine);
}

bool BackKey::takeDownAbove(engine::Engine& engine) {
  // Unlike takeDown, this ignores cardAbove_.
  forgetReleased(engine);
  if (!engine.input().backKeyDown() || taken_) return false;
  taken_ = true;
  return true;
}

bool BackKey::pressFree(engine::Engine& engine) {
  forgetReleased(engine);
  if (cardAbove_) return false;
  return (engine.input().backKeyHeld() || engine.input().backKeyDown()) && !taken_;
}

void BackKey::take(engine::Engine& engine) {
  forgetReleased(engine);
  taken_ = true;
}

}  // namespace game
