/*
 * Gives the knife its own behaviour on top of the general drag handle, through overrides for
 * press, movement and release. A press shows the blade, movement keeps the knife inside its box
 * and switches the blade's trigger, and a release hides the blade and turns the trigger off. An
 * object whose name is not exactly "knife" gets only the sorting and animation changes.
 */
#include "game/minigames/burger_cutting/BurgerCuttingDrag.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/minigames/burger_cutting/BurgerCutting.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
constexpr const char* kKnifeName = "knife";
}  // namespace

bool BurgerCuttingDrag::isKnife() const {
  return object().name() == kKnifeName;
}

void BurgerCuttingDrag::findController() {
  burgerCutting = engine().world().findComponent<BurgerCutting>();
}

void BurgerCuttingDrag::setBladeCutting(bool on) {
  // Only the collider is switched, so the blade stays visible while it is not cutting.
  burgerCutting->Blade->requireComponent<engine::Collider>().setEnabled(on);
}

void BurgerCuttingDrag::pauseOwnAnimation(bool paused) {
  if (auto* animation = getComponent<engine::AnimationPlayer>()) animation->setEnabled(!paused);
}

// --- Pointer handlers ---

void BurgerCuttingDrag::downReactions() {
  if (auto* sprite = getComponent<engine::SpriteRenderer>()) {
    // Kept for upReactions, which gives the sprite its old order back.
    SortingOrder = sprite->sortingOrder;
    sprite->sortingOrder = kHeldSortingOrder;
  }
  pauseOwnAnimation(true);
  if (!isKnife()) return;
  burgerCutting->Blade->setActive(true);
  if (SoundManager::instance(context()))
    SoundManager::instance(context())->PlayEffect(SoundManager::instance(context())->buttonClick);
}

void BurgerCuttingDrag::afterMovementDetector() {
  if (!isKnife()) return;
  engine::Vec3 p = transform().position();
  // A knife dragged to x = 6, y = -4 is put back to 5.28, -3.43; z is set to 0 each time.
  transform().setPosition({std::clamp(p.x, kMinX, kMaxX), std::clamp(p.y, kMinY, kMaxY), 0});
  // The blade cuts only on a step in which the knife has just moved; switching its trigger back on lets
  // a burger that already lies under it enter again.
  if (!movedThisStep()) {
    setBladeCutting(false);
  } else {
    setBladeCutting(true);
    markStepHandled();
  }
}

void BurgerCuttingDrag::upReactions() {
  if (isKnife()) {
    burgerCutting->Blade->setActive(false);
    // Leaves the trigger off, so that the next pick-up cuts nothing until the knife has moved.
    setBladeCutting(false);
  }
  if (auto* sprite = getComponent<engine::SpriteRenderer>()) sprite->sortingOrder = SortingOrder;
  pauseOwnAnimation(false);
}

void BurgerCuttingDrag::describe(engine::TypeBuilder<BurgerCuttingDrag>& t) {
  t.base<MiniGameDrag>()
      .field("burgerCutting", &BurgerCuttingDrag::burgerCutting)
      .field("newpos", &BurgerCuttingDrag::newpos)
      .field("speed", &BurgerCuttingDrag::speed)
      .field("SortingOrder", &BurgerCuttingDrag::SortingOrder);
}

}  // namespace game
