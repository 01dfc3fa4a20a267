/*
 * Turns a press into a short answer of sound, particles, scale, rotation and picture. While
 * enabled, the object bids for presses, and update() calls Tap() when the router gives a press to
 * this object. Tap() puts everything back to the rest pose that start() recorded and then runs
 * answer(), which animates away from that pose and back to it.
 */
#include "game/gadgets/GardenTapToy.h"

#include "engine/core/SceneObject.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenManager.h"
#include "game/framework/ItemMover.h"
#include "game/gadgets/GadgetSupport.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

void GardenTapToy::start() {
  picture_ = getComponent<engine::SpriteRenderer>();
  if (picture_) restSprite_ = picture_->sprite;
  restScale_ = transform().localScale();
  restAngles_ = transform().localEulerAngles();
}

// The bid is declined with nullptr while input is locked, while an item is being held, or when the
// point is outside an enabled box. The id is kept so that onDisable can withdraw the bid.
void GardenTapToy::onEnable() {
  targetId_ = gadgets::bidForPresses(*this, [this](engine::Vec2 p) -> const engine::SceneObject* {
    if (GameManager::Instance(context())->InputLocked() || ItemMover::selectedItem(context())) return nullptr;
    auto* box = getComponent<engine::BoxCollider>();
    return box && box->enabled() && gadgets::boxContains(*box, p) ? &object() : nullptr;
  });
}

void GardenTapToy::onDisable() {
  engine().pointer().removePressTarget(targetId_);
}

void GardenTapToy::update() {
  engine::Engine& e = engine();
  // A press any component of this object owns (a switch beside it that bid as well) is ours too.
  const engine::PointerRouter::Primary pointer = e.pointer().primary();
  const engine::Component* owner = pointer.event.owner.get();
  if (pointer.down && owner && &owner->object() == &object()) Tap();
}

void GardenTapToy::Tap() {
  ++taps;
  if (tapSound)
    if (SoundManager* s = SoundManager::instance(context()).get()) s->PlayEffect(tapSound);
  if (engine::ParticleEffect* p = particles.get()) p->play();
  // A tap in the middle of the last answer starts it again from rest, so taps never pile up a size.
  engine().tweens().kill(object());
  // An earlier answer() may still be waiting to restore the picture; left running, it would cut
  // the new tap's picture short.
  stopAllCoroutines();
  transform().setLocalScale(restScale_);
  transform().setLocalEulerAngles(restAngles_);
  if (picture_ && tapSprite) picture_->sprite = tapSprite;
  startCoroutine(answer());
}

engine::Task GardenTapToy::answer() {
  // With squash 0.12 the object grows to 1.12 times its rest scale in 0.1 s, then returns in 0.18
  // s while the shake below runs alongside.
  engine::tween::scale(object(), restScale_ * (1 + squash), kSwellSeconds).onComplete(this, [this] {
    engine::tween::scale(object(), restScale_, kSpringSeconds);
  });
  if (wiggleDegrees != 0) {
    // For wiggleDegrees 10 the angles are +10, -10, +5, -5 and 0 from rest, 0.08 s each. The final
    // 0 is what brings the object back upright.
    for (float share : {1.0f, -1.0f, 0.5f, -0.5f, 0.0f}) {
      engine::Vec3 a = restAngles_;
      a.z += wiggleDegrees * share;
      engine::tween::rotateLocal(object(), a, kShakeSeconds);
      co_await engine::wait(kShakeSeconds);
    }
  }
  if (picture_ && tapSprite) {
    // This wait begins after the shake, so a wiggling toy with the default time shows its picture
    // for 5 x 0.08 + 1.5 = 1.9 s.
    co_await engine::wait(tapSpriteSeconds);
    picture_->sprite = restSprite_;
  }
}

void GardenTapToy::describe(engine::TypeBuilder<GardenTapToy>& t) {
  t.field("tapSound", &GardenTapToy::tapSound)
      .field("squash", &GardenTapToy::squash)
      .field("wiggleDegrees", &GardenTapToy::wiggleDegrees)
      .field("tapSprite", &GardenTapToy::tapSprite)
      .field("tapSpriteSeconds", &GardenTapToy::tapSpriteSeconds)
      .field("particles", &GardenTapToy::particles)
      .field("taps", &GardenTapToy::taps);
  // Called by name, Tap skips the checks made in the bid: neither locked input nor a held item
  // holds it back.
  t.op("Tap", &GardenTapToy::Tap);
}

}  // namespace game
