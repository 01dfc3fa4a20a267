#include "game/shell/BackKey.h"

#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"

namespace game {

void BackKey::forgetReleased(engine::Engine& engine) {
  const engine::Input& in = engine.input();
  const uint64_t frame = engine.clock().frameCount();
  if (in.backKeyDown()) {
    if (frame != pressFrame_(engine))
      taken_(engine) = false;  // a new press starts free (once: others may take it after)
    pressFrame_(engine) = frame;
  } else if (!in.backKeyHeld()) {
    taken_(engine) = false;  // let go
  }
}

bool BackKey::takeDown(engine::Engine& engine) {
  forgetReleased(engine);
  if (!engine.input().backKeyDown() || taken_(engine)) return false;
  taken_(engine) = true;
  return true;
}

bool BackKey::pressFree(engine::Engine& engine) {
  forgetReleased(engine);
  return (engine.input().backKeyHeld() || engine.input().backKeyDown()) && !taken_(engine);
}

void BackKey::take(engine::Engine& engine) {
  forgetReleased(engine);
  taken_(engine) = true;
}

}  // namespace game
