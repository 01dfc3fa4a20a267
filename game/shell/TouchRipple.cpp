/*
 * Answers presses that hit neither the interface nor a collider with a growing, fading sprite.
 * start() builds a fixed pool of hidden children, update() filters the presses and showAt() reuses
 * the pool in turn, so no object is created during play.
 */
#include "game/shell/TouchRipple.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/PointerRouter.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteTweens.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenManager.h"
#include "engine/ui/UiSystem.h"

namespace game {

void TouchRipple::start() {
  for (int i = 0; i < pool; ++i) {
    engine::SceneObject* r = engine().world().createObject("Ripple", &object());
    auto* sr = r->addComponent<engine::SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingOrder = sortingOrder;
    r->setActive(false);
    ripples_.emplace_back(r);
  }
}

// Only a press that neither the interface nor a collider takes; the scene sees the press as before.
void TouchRipple::update() {
  const engine::PointerRouter::Primary pointer = engine().pointer().primary();
  // A pool of 0 leaves the list empty; returning here also keeps showAt() from taking a remainder
  // by zero.
  if (!pointer.down || ripples_.empty()) return;
  engine::Vec2 at = pointer.event.screen;
  if (engine().ui().raycast(at) || engine().pointer().objectAt(at)) return;
  showAt(pointer.event.world);
}

void TouchRipple::showAt(engine::Vec2 world) {
  // Round robin: with three ripples, four taps use entries 0, 1, 2 and 0 again, so the fourth
  // takes over the oldest.
  engine::SceneObject* r = ripples_[next_ % ripples_.size()].get();
  next_++;
  if (!r) return;
  // A reused ripple may still be animating, and its old fade could hide it in the middle of the
  // new one.
  engine().tweens().kill(*r);
  r->setActive(true);
  r->transform().setPosition({world.x, world.y, 0});
  r->transform().setLocalScale({startScale, startScale, 1});
  auto& sr = r->requireComponent<engine::SpriteRenderer>();
  engine::tween::scale(*r, 1.0f, seconds).unscaled();
  // The last fade left the sprite at 0, so this one has to start from 1 explicitly.
  engine::fadeTo(sr, 0, seconds)
      .from(1.0f)
      .unscaled()
      .onComplete(this, [ref = engine::Ref<engine::SceneObject>(r)] {
        if (engine::SceneObject* o = ref.get()) o->setActive(false);
      });
}

void TouchRipple::describe(engine::TypeBuilder<TouchRipple>& t) {
  t.field("sprite", &TouchRipple::sprite)
      .field("sortingOrder", &TouchRipple::sortingOrder)
      .field("seconds", &TouchRipple::seconds)
      .field("startScale", &TouchRipple::startScale)
      .field("pool", &TouchRipple::pool);
}

}  // namespace game
