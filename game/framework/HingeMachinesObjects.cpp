/*
 * Makes the IK_CCD object follow the finger and, if a focusPoint is set, eases this object's
 * rotation towards it. The press stores the offset that the drag then uses, and it holds the
 * camera until the release. Dragging sets only the rotation of this object, not its position.
 */
#include "game/framework/HingeMachinesObjects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/input/PointerRouter.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "game/framework/CameraController.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
float shortestTurn(float from, float to) {
  // Gives the signed turn in degrees, from -180 up to but not including 180, provided to - from is
  // at least -540. From 350 to 10: 200 - 180 = 20, not -340. From 10 to 350: 880 wraps to 160,
  // giving -20.
  float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
  return d;
}
}  // namespace

void HingeMachinesObjects::onPointerDown() {
  if (GameManager::Instance(context())->ForUI) return;
  CameraController::stop(context()) = true;
  playSound(grabSound);
  // Handle minus target: with the handle at x 5 and the target at 3 the offset is 2, so a finger
  // at 6 puts the target at 4.
  offset = transform().position() - IK_CCD.checked("HingeMachinesObjects.IK_CCD").transform().position();
}

void HingeMachinesObjects::onPointerDrag() {
  engine::Engine& e = engine();
  const engine::PointerEvent& finger = e.pointer().current();
  curScreenPoint = {finger.screen.x, finger.screen.y, 0};
  engine::Vec2 world = finger.world;
  curPosition = engine::Vec3{world.x, world.y, 0} - offset;
  IK_CCD.checked("HingeMachinesObjects.IK_CCD").transform().setPosition(curPosition);
  if (engine::SceneObject* focus = focusPoint.get()) {
    engine::Vec3 d = focus->transform().position() - transform().position();
    float wanted = std::atan2(d.y, d.x) / engine::kDegToRad;
    float now = transform().rotationZ();
    // A share of the remaining angle: about a sixth at 60 frames per second. The cap stops a frame
    // longer than 0.1 s from turning past the goal.
    float step = std::min(1.0f, kTurnRate * e.clock().deltaTime());
    engine::Vec3 euler = transform().eulerAngles();
    transform().setEulerAngles({euler.x, euler.y, now + shortestTurn(now, wanted) * step});
  }
}

void HingeMachinesObjects::onPointerUp() {
  if (GameManager::Instance(context())->ForUI) return;
  CameraController::stop(context()) = false;
  playSound(releaseSound);
}

void HingeMachinesObjects::playSound(const engine::AudioClipRef& clip) {
  if (!clip) return;
  if (SoundManager* s = SoundManager::instance(context()).get()) s->PlayEffect(clip);
}

void HingeMachinesObjects::describe(engine::TypeBuilder<HingeMachinesObjects>& t) {
  t.field("IK_CCD", &HingeMachinesObjects::IK_CCD)
      .field("focusPoint", &HingeMachinesObjects::focusPoint)
      .field("grabSound", &HingeMachinesObjects::grabSound)
      .field("releaseSound", &HingeMachinesObjects::releaseSound)
      .field("offset", &HingeMachinesObjects::offset)
      .field("curPosition", &HingeMachinesObjects::curPosition);
}

}  // namespace game
