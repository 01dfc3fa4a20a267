/*
 * Gives the sprite a random entry of ColorToChange at once when enabled or started, then again
 * after each wait of the coroutine. The colour list has to hold at least one entry for a pick to
 * succeed.
 */
#include "game/gadgets/DacingLights.h"

#include "engine/core/ContentError.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"

namespace game {

void DacingLights::onEnable() {
  setRandomColor();
  startCoroutine(cycle());
}

void DacingLights::start() {
  setRandomColor();
  startCoroutine(cycle());
}

void DacingLights::onDisable() {
  // Ends the running cycles, so turning the light off and on does not pile up more of them.
  stopAllCoroutines();
}

void DacingLights::setRandomColor() {
  const int r = engine().random().range(0, static_cast<int>(ColorToChange.size()));
  object().requireComponent<engine::SpriteRenderer>().color =
      engine::at(ColorToChange, r, "DacingLights.ColorToChange");
}

engine::Task DacingLights::cycle() {
  for (;;) {
    // The wait comes first because whoever starts the cycle has just set a colour.
    co_await engine::wait(engine().random().range(0.5f, 1.0f));
    setRandomColor();
  }
}

void DacingLights::describe(engine::TypeBuilder<DacingLights>& t) {
  t.field("ColorToChange", &DacingLights::ColorToChange);
}

}  // namespace game
