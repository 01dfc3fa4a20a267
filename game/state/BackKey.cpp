/*
 * Lets a single press of the back key be claimed through a session-wide flag. Each call first runs
 * forgetReleased, which drops an old claim when a new press begins or the key is up; only then is
 * the flag read or set.
 */
#include "game/state/BackKey.h"

#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"

namespace game {

void BackKey::forgetReleased(engine::Engine& engine) {
  const engine::Input& in = engine.input();
  const uint64_t frame = engine.clock().frameCount();
  Session& s = state(engine);
  // The key can read as down for several callers in one frame. Comparing with pressFrame clears
  // the claim for the first of them alone.
  if (in.backKeyDown()) {
    if (frame != s.pressFrame) s.taken = false;  // a new press starts free (once: others may take it after)
    s.pressFrame = frame;
  } else if (!in.backKeyHeld()) {
    s.taken = false;  // let go
  }
}

bool BackKey::takeDown(engine::Engine& engine) {
  forgetReleased(engine);
  if (state(engine).cardAbove) return false;
  return takeDownAbove(engine);
}

bool BackKey::takeDownAbove(engine::Engine& engine) {
  forgetReleased(engine);
  Session& s = state(engine);
  if (!engine.input().backKeyDown() || s.taken) return false;
  s.taken = true;
  return true;
}

bool BackKey::pressFree(engine::Engine& engine) {
  forgetReleased(engine);
  const Session& s = state(engine);
  if (s.cardAbove) return false;
  return (engine.input().backKeyHeld() || engine.input().backKeyDown()) && !s.taken;
}

void BackKey::take(engine::Engine& engine) {
  forgetReleased(engine);
  state(engine).taken = true;
}

}  // namespace game
