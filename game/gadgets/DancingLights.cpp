/*
 * Recolours the object's sprite from a list of colours, at once on enabling and then from a
 * coroutine that waits a random time between changes.
 */
#include "game/gadgets/DancingLights.h"

#include "engine/core/ContentError.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"

namespace game {

void DancingLights::onEnable() {
  setRandomColor();
  startCoroutine(cycle());
}

void DancingLights::start() {
  setRandomColor();
  startCoroutine(cycle());
}

void DancingLights::onDisable() {
  // Ends every cycle this component has running, so a later enable does not add its loop to old
  // ones.
  stopAllCoroutines();
}

void DancingLights::setRandomColor() {
  // Each draw ignores the colour now showing, so the same one can come up twice running and no
  // change is seen.
  const int r = engine().random().range(0, static_cast<int>(ColorToChange.size()));
  object().requireComponent<engine::SpriteRenderer>().color =
      engine::at(ColorToChange, r, "DancingLights.ColorToChange");
}

engine::Task DancingLights::cycle() {
  for (;;) {
    co_await engine::wait(engine().random().range(0.5f, 1.0f));
    setRandomColor();
  }
}

void DancingLights::describe(engine::TypeBuilder<DancingLights>& t) {
  t.field("ColorToChange", &DancingLights::ColorToChange);
}

}  // namespace game
