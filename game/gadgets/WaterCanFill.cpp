/*
 * Runs the garden tap by polling in update: it first notes whether the can has arrived or left,
 * then handles a press on the handle, then grows or shrinks the puddle. The steps share isTurned,
 * hasChild and the can's IsFilling flag, and the puddle step comes last so that it sees what the
 * other two changed in the same frame. onEnable registers a press target for the tap, which
 * onDisable takes back through targetId_.
 */
#include "game/gadgets/WaterCanFill.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/runtime/Engine.h"
#include "game/gadgets/GadgetSupport.h"
#include "game/gadgets/WaterCan.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

void WaterCanFill::onEnable() {
  targetId_ = gadgets::bidForPresses(*this, [this](engine::Vec2 p) -> const engine::SceneObject* {
    engine::SceneObject* tap = TapToPress.get();
    // A press on the settings panel is not a press on the tap behind it.
    if (!tap || GameManager::Instance(context())->ForUI) return nullptr;
    auto* zone = tap->getComponent<engine::BoxCollider>();
    return zone && gadgets::boxContains(*zone, p) ? tap : nullptr;
  });
}

void WaterCanFill::onDisable() {
  engine().pointer().removePressTarget(targetId_);
}

void WaterCanFill::start() {
  WaterRunning = getComponent<engine::AudioSource>();
}

void WaterCanFill::setFilling(bool on) {
  // The member WaterCan hides the class of that name, hence the game:: in front.
  WaterCan->requireComponent<game::WaterCan>().IsFilling = on;
}

void WaterCanFill::update() {
  engine::SceneObject& stream = TapToPress->child(0);
  const bool canUnder = gadgets::hasChild(*CheckChildOf);
  // Acts only when the can arrives or leaves, so the flag is not rewritten every frame and a value
  // set by the can's own code stands until the next change.
  if (canUnder && !hasChild) {
    hasChild = true;
    stream.transform().setLocalScale({1, 1, 1});
    if (isTurned) setFilling(true);
  } else if (!canUnder && hasChild) {
    hasChild = false;
    stream.transform().setLocalScale({1, 2, 1});
    setFilling(false);
  }

  engine::Engine& e = engine();
  if (gadgets::pressedOn(e, *this) && !GameManager::Instance(context())->ForUI &&
      gadgets::boxContains(TapToPress->requireComponent<engine::BoxCollider>(), gadgets::pointerWorld(e))) {
    if (TapClick && SoundManager::instance(context()))
      SoundManager::instance(context())->PlayEffect(TapClick);
    auto& animator = TapToPress->requireComponent<engine::AnimationPlayer>();
    if (isTurned) {
      isTurned = false;
      if (TapOff) animator.play(TapOff->name);
      setFilling(false);
      if (WaterRunning) WaterRunning->stop();
    } else {
      isTurned = true;
      if (TapOn) animator.play(TapOn->name);
      // Here the can was there first; the check above covers a can put under water that is already
      // running.
      if (canUnder) setFilling(true);
      if (WaterRunning) WaterRunning->play();
    }
  }

  engine::Transform& puddle = GroundSplash->transform();
  const float step = kPuddlePerSecond * e.clock().deltaTime();
  const engine::Vec3 s = puddle.localScale();
  const bool filling = WaterCan->requireComponent<game::WaterCan>().IsFilling;
  // With the tap on and the can filling, neither branch runs and the puddle keeps its size.
  // Growing from 0 to 1 takes about 10 s at 0.1 a second; the last step may end slightly above 1,
  // while shrinking stops at exactly 0.
  if (isTurned && !filling) {
    if (s.x <= 1) puddle.setLocalScale({s.x + step, s.y + step, 1});
  } else if (!isTurned && s.x > 0) {
    puddle.setLocalScale({std::max(0.0f, s.x - step), std::max(0.0f, s.y - step), 1});
  }
}

void WaterCanFill::describe(engine::TypeBuilder<WaterCanFill>& t) {
  t.field("WaterCan", &WaterCanFill::WaterCan)
      .field("CheckChildOf", &WaterCanFill::CheckChildOf)
      .field("TapToPress", &WaterCanFill::TapToPress)
      .field("TapOn", &WaterCanFill::TapOn)
      .field("TapOff", &WaterCanFill::TapOff)
      .field("GroundSplash", &WaterCanFill::GroundSplash)
      .field("TapClick", &WaterCanFill::TapClick)
      .field("isTurned", &WaterCanFill::isTurned);
}

}  // namespace game
