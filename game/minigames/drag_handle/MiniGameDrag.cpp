#include "game/minigames/drag_handle/MiniGameDrag.h"

#include "engine/core/SceneObject.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "game/state/GameManager.h"

namespace game {

using engine::Vec3;

bool MiniGameDrag::gateClosed() const {
  return GameManager::Instance(context())->ForUI || dragOff;
}

Vec3 MiniGameDrag::pointerWorld() const {
  engine::Vec2 p = engine().pointer().current().world;
  return {p.x, p.y, screenPoint.z};
}

void MiniGameDrag::start() {
  startPosition = keepsWorldPosition() ? transform().position() : transform().localPosition();
  findController();
}

void MiniGameDrag::onPointerDown() {
  if (gateClosed()) return;
  downReactions();
  offset = transform().position() - pointerWorld();
  if (!ActionDownEvent.empty()) ActionDownEvent.raise();
}

Vec3 MiniGameDrag::dragPosition(Vec3 pointer) {
  Vec3 p = pointer + offset;
  p.z = 0;
  return p;
}

void MiniGameDrag::runMovementDetector() {
  Vec3 now = transform().position();
  if (flag1 == 0) {
    PreviousPosition = now;
    flag1 = 1;
  }
  if (!(now == PreviousPosition)) {
    flag1 = 0;
    flag2 = 0;
  }
}

void MiniGameDrag::onPointerDrag() {
  if (gateClosed()) return;
  transform().setPosition(dragPosition(pointerWorld()));
  runMovementDetector();
  afterMovementDetector();
  dragReactions();
  if (!ActionMoveEvent.empty()) ActionMoveEvent.raise();
}

void MiniGameDrag::onPointerUp() {
  if (gateClosed()) return;
  upReactions();
  if (keepsWorldPosition())
    transform().setPosition(startPosition);
  else
    transform().setLocalPosition(startPosition);
  // The item jumps back after this frame's physics step has placed the colliders, and its hint may show
  // again in this same frame: a press on the hint must find the item where it is drawn now.
  engine().physics().syncTransforms();
  if (!ActionUpEvent.empty()) ActionUpEvent.raise();
}

void MiniGameDrag::describe(engine::TypeBuilder<MiniGameDrag>& t) {
  t.field("screenPoint", &MiniGameDrag::screenPoint)
      .field("offset", &MiniGameDrag::offset)
      .field("dragOff", &MiniGameDrag::dragOff)
      .field("startPosition", &MiniGameDrag::startPosition)
      .field("PreviousPosition", &MiniGameDrag::PreviousPosition)
      .field("flag1", &MiniGameDrag::flag1)
      .field("flag2", &MiniGameDrag::flag2);
}

}  // namespace game
