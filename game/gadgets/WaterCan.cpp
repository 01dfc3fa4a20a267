/*
 * Keeps the can's water as two stacked sprite levels and moves them a little each frame, up while
 * filling and down while pouring. Pouring starts with a tilt and begins only if the spout is still
 * triggered when the tilt ends. It stops either when the water runs out or half a second after the
 * can is let go, and both ways silence the particles and the sound loop.
 */
#include "game/gadgets/WaterCan.h"

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "game/gadgets/CollisionForWater.h"
#include "game/gadgets/GadgetSupport.h"
#include "game/state/SoundManager.h"

namespace game {

using gadgets::levelHeight;
using gadgets::setLevelHeight;

void WaterCan::awake() {
  Can = getComponent<Interactable>();
}

void WaterCan::start() {
  endedId_ = Can->OnTouchEnded.add(this, [this] { startCoroutine(stopAfterRelease()); });
}

void WaterCan::onDestroy() {
  // The listener captures this object, so it must not outlive it.
  if (Can && endedId_) Can->OnTouchEnded.remove(endedId_);
}

engine::Task WaterCan::stopAfterRelease() {
  // Water goes on running for this half second unless the can empties first.
  co_await engine::wait(0.5f);
  StopWatering();
  // Let go with its spout over the patch, it pours again as soon as it is lifted there once more: the
  // spout may never leave the patch in between, so no new entering would start it.
  if (CollisionForWater* spout = CFW.get()) spout->isTriggered = false;
}

void WaterCan::update() {
  const float step = kLevelPerSecond * engine().clock().deltaTime();
  if (IsFilling) {
    engine::SpriteRenderer& lower = *LowerLayer;
    engine::SpriteRenderer& upper = *UpperLayer;
    // The lower layer fills before the upper one, and draining below takes them in the opposite
    // order, so the surface moves as one column.
    if (levelHeight(upper) < kUpperFull) {
      if (levelHeight(lower) < kLowerFull)
        setLevelHeight(lower, levelHeight(lower) + step);
      else
        setLevelHeight(upper, levelHeight(upper) + step);
    }
    if (levelHeight(upper) >= kUpperFull) IsFilling = false;  // full
  }
  // Means that the can is being emptied, not that it is empty: WaterPlant sets it, and it is
  // cleared when the lower layer reaches 0 or watering stops.
  if (IsEmpty) {
    engine::SpriteRenderer& lower = *LowerLayer;
    engine::SpriteRenderer& upper = *UpperLayer;
    // Tested before draining, so a can with no water left ends its pour on the next update after
    // the tilt.
    if (levelHeight(lower) <= 0) {
      IsEmpty = false;
      waterParticles->stop();
      if (SoundManager::instance(context())) SoundManager::instance(context())->StopLoop();
    } else if (levelHeight(upper) > 0) {
      setLevelHeight(upper, std::max(0.0f, levelHeight(upper) - step));
    } else {
      setLevelHeight(lower, std::max(0.0f, levelHeight(lower) - step));
    }
  }
}

void WaterCan::WaterPlant() {
  engine::tween::rotate(*CanToRotate, {0, 0, kPouringAngle}, kTiltSeconds).onComplete(this, [this] {
    // The spout may have left the patch during the tilt; then no water flows.
    if (!CFW->isTriggered) return;
    IsEmpty = true;
    waterParticles->play();
    if (SoundManager::instance(context())) SoundManager::instance(context())->PlayLoop(WaterSound);
  });
}

void WaterCan::StopWatering() {
  // Ends the drain but leaves both levels as they are, so the next pour continues with the
  // remaining water.
  IsEmpty = false;
  waterParticles->stop();
  if (SoundManager::instance(context())) SoundManager::instance(context())->StopLoop();
  engine::tween::rotate(*CanToRotate, {0, 0, 0}, kTiltSeconds);
}

void WaterCan::describe(engine::TypeBuilder<WaterCan>& t) {
  t.field("LowerLayer", &WaterCan::LowerLayer)
      .field("UpperLayer", &WaterCan::UpperLayer)
      .field("CanToRotate", &WaterCan::CanToRotate)
      .field("IsFilling", &WaterCan::IsFilling)
      .field("IsEmpty", &WaterCan::IsEmpty)
      .field("waterParticles", &WaterCan::waterParticles)
      .field("WaterSound", &WaterCan::WaterSound)
      .field("CFW", &WaterCan::CFW);
  t.op("WaterPlant", &WaterCan::WaterPlant).op("StopWatering", &WaterCan::StopWatering);
}

}  // namespace game
