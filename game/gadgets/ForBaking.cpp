/*
 * Runs the oven as flags that update steps through each frame: armed (hasChild), pressed
 * (isTapped) and baking (startBaking). The box collider is switched on and off with the arming,
 * and both the bid for presses and the tap test depend on it. A tap starts the glow, whose alpha
 * serves as the baking timer, and when it is full baked() swaps the dish's picture and opens the
 * door. The opened door then disarms the oven on the next update.
 */
#include "game/gadgets/ForBaking.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/input/PointerRouter.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/runtime/Engine.h"
#include "game/framework/CameraController.h"
#include "game/gadgets/GadgetSupport.h"
#include "game/gadgets/ShowCelebration.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

void ForBaking::onEnable() {
  // The oven bids only while its collider is enabled and no UI is up; returning nullptr leaves the
  // press to whatever else is under the finger.
  targetId_ = gadgets::bidForPresses(*this, [this](engine::Vec2 p) -> const engine::SceneObject* {
    engine::BoxCollider* zone = myCollider.get();
    if (!zone || !zone->enabled() || GameManager::Instance(context())->ForUI ||
        !gadgets::boxContains(*zone, p))
      return nullptr;
    return &object();
  });
}

void ForBaking::onDisable() {
  engine().pointer().removePressTarget(targetId_);
}

void ForBaking::start() {
  myCollider = &object().requireComponent<engine::BoxCollider>();
  // Off until update has seen a dish behind a closed door, so the oven cannot take a press before
  // it is armed.
  myCollider->setEnabled(false);
  Chicken->color = {1, 1, 1, 0};
  hasChild = false;
  isTapped = false;
  startBaking = false;
  if (tapHint) tapHint->setActive(false);
}

void ForBaking::update() {
  engine::Engine& e = engine();
  engine::BoxCollider& zone = *myCollider;
  const bool dishIn = gadgets::hasChild(*OvenPlacingArea);
  const lockerState door = ovenDoor->CurrentState();
  // hasChild means armed, not just that a dish is in: arming needs the dish and a closed door,
  // while losing either the dish or the closed door by opening it disarms. The collider is
  // switched only on these changes, so a tap can turn it off for the bake without the next frame
  // turning it on again.
  if (hasChild) {
    if (!dishIn || door == lockerState::open) {
      hasChild = false;
      zone.setEnabled(false);
    }
  } else if (dishIn && door == lockerState::close) {
    hasChild = true;
    zone.setEnabled(true);
    isTapped = false;
  }

  const engine::PointerRouter::Primary pointer = e.pointer().primary();
  const bool onZone = pointer.down && zone.enabled() && gadgets::boxContains(zone, pointer.event.world);
  if (onZone && GameManager::Instance(context())->ForUI) return;
  // Only a press the oven owns: an item drawn in front of it takes the press instead.
  if (onZone && pointer.event.isFor(this)) {
    // The finger is the oven's until it lifts: it lifts nothing else.
    CameraController::stop(context()) = true;
    e.pointer().claim(pointer.event.pointerId, *this);
    isTapped = true;
    ovenDoor->setEnabled(false);  // the door stays shut while it bakes
    zone.setEnabled(false);
    startBaking = true;
    gadgets::playEffect(bakingSound);
    if (workingAnimation)
      if (auto* animator = getComponent<engine::AnimationPlayer>()) animator->play(workingAnimation->name);
  }
  // Tied to isTapped, so the camera is released only by the finger that stopped it here; the
  // collider is already off by now and cannot be asked.
  if (pointer.up && isTapped) {
    CameraController::stop(context()) = false;
    isTapped = false;
  }
  if (startBaking) {
    engine::SpriteRenderer& glow = *Chicken;
    // The alpha climbs 0.25 a second and is capped at 1, so it takes 4 s; the frame after it gets
    // there finds it full and finishes the bake.
    if (glow.color.a < 1)
      glow.color = {1, 1, 1, std::min(1.0f, glow.color.a + kGlowPerSecond * e.clock().deltaTime())};
    else
      baked();
  }
  if (tapHint) {
    const bool show = hasChild && !startBaking && zone.enabled();
    if (tapHint->activeSelf() != show) tapHint->setActive(show);
  }
}

void ForBaking::baked() {
  startBaking = false;
  ovenDoor->setEnabled(true);
  myCollider->setEnabled(true);
  // The shelf is looked at again because the dish may have gone during the bake; the door still
  // opens and the oven still resets without it.
  if (gadgets::hasChild(*OvenPlacingArea))
    OvenPlacingArea->child(0).requireComponent<engine::SpriteRenderer>().sprite = BakedChicken;
  Chicken->color = {1, 1, 1, 0};
  ovenDoor->setCurrentState(lockerState::open);
  if (auto* animator = getComponent<engine::AnimationPlayer>()) {
    // With no idle clip to return to, the working clip is stopped instead, or the oven would go on
    // shaking.
    if (idleAnimation)
      animator->play(idleAnimation->name);
    else if (workingAnimation)
      animator->stop();
  }
  if (bakedEffect) bakedEffect->play();
  gadgets::playEffect(bakedSound);
  gadgets::showCelebration(celebration.get());
}

void ForBaking::describe(engine::TypeBuilder<ForBaking>& t) {
  t.field("OvenPlacingArea", &ForBaking::OvenPlacingArea)
      .field("BakedChicken", &ForBaking::BakedChicken)
      .field("ovenDoor", &ForBaking::ovenDoor)
      .field("myCollider", &ForBaking::myCollider)
      .field("Chicken", &ForBaking::Chicken)
      .field("tapHint", &ForBaking::tapHint)
      .field("workingAnimation", &ForBaking::workingAnimation)
      .field("idleAnimation", &ForBaking::idleAnimation)
      .field("bakingSound", &ForBaking::bakingSound)
      .field("bakedEffect", &ForBaking::bakedEffect)
      .field("bakedSound", &ForBaking::bakedSound)
      .field("celebration", &ForBaking::celebration)
      .field("hasChild", &ForBaking::hasChild)
      .field("isTapped", &ForBaking::isTapped)
      .field("startBaking", &ForBaking::startBaking);
}

}  // namespace game
