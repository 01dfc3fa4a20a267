/*
 * Runs an endless coroutine that switches the sprite between transparent and opaque white, drawing
 * a new random wait after each switch. Sequences running together write the same colour, so the
 * latest write is what shows.
 */
#include "game/gadgets/BlinkEffect.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"

namespace game {

void BlinkEffect::onEnable() {
  startCoroutine(blink());
}

void BlinkEffect::start() {
  startCoroutine(blink());
}

engine::Task BlinkEffect::blink() {
  for (;;) {
    object().requireComponent<engine::SpriteRenderer>().color = {1, 1, 1, 0};
    co_await engine::wait(engine().random().range(0.0f, 1.0f));
    object().requireComponent<engine::SpriteRenderer>().color = {1, 1, 1, 1};
    co_await engine::wait(engine().random().range(0.0f, 1.0f));
  }
}

}  // namespace game
