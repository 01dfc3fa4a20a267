/*
 * Moves a balloon between three states: bobbing at its rest position, carried by the finger, and
 * floating home. The touch handler's press, drag and release callbacks drive the changes, and the
 * held flag ties them together, so a drag or release counts only after an accepted press. Tweens
 * own the position while nobody holds the balloon; a grab kills them and the drag then sets it
 * directly.
 */
#include "game/gadgets/ToyBalloon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenManager.h"
#include "game/framework/ActionHandler.h"
#include "game/framework/CameraController.h"
#include "game/gadgets/GadgetSupport.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
void balloonSound(engine::Context& c, const engine::AudioClipRef& clip) {
  if (!clip) return;
  if (SoundManager* s = SoundManager::instance(c).get()) s->PlayEffect(clip);
}
}  // namespace

void ToyBalloon::start() {
  // Taken before the bobbing starts, because both the bob and the flight home are measured from
  // it.
  rest_ = transform().position();
  ActionHandler& handler = object().requireComponent<ActionHandler>();
  handler.isDraggable = true;
  handler.onPress = [this] { grab(); };
  handler.onDrag = [this] { follow(); };
  handler.onRelease = [this] { letGo(); };
  bob();
}

void ToyBalloon::onEnable() {
  // The touch controller picks the balloon on its own; this bid keeps the same press from also lifting
  // a thing behind it or panning the room.
  targetId_ = gadgets::bidForPresses(*this, [this](engine::Vec2 p) -> const engine::SceneObject* {
    auto* box = getComponent<engine::BoxCollider>();
    return box && gadgets::boxContains(*box, p) ? &object() : nullptr;
  });
}

void ToyBalloon::onDisable() {
  if (targetId_) engine().pointer().removePressTarget(targetId_);
  targetId_ = 0;
}

void ToyBalloon::bob() {
  // Expects the balloon to be at rest_, since the swing runs between where it is now and 0.12
  // above rest. It repeats without end until a grab kills it.
  engine::tween::moveY(object(), rest_.y + kBobHeight, kBobSeconds)
      .ease(engine::Ease::InOutSine)
      .loops(-1, engine::LoopType::Yoyo);
}

void ToyBalloon::grab() {
  if (GameManager::Instance(context())->InputLocked()) return;
  held = true;
  CameraController::stop(context()) = true;
  // A bob or flight home still running would pull against the finger. The scale is reset because a
  // killed squash can leave it distorted.
  engine().tweens().kill(object());
  transform().setLocalScale({1, 1, 1});
  engine::tween::scale(object(), {1.12f, 0.9f, 1}, 0.08f).loops(2, engine::LoopType::Yoyo);
  balloonSound(context(), pressSound);
}

void ToyBalloon::follow() {
  // A press refused while input was locked leaves this false, so the rest of that gesture does
  // nothing.
  if (!held) return;
  const engine::Vec2 finger = gadgets::pointerWorld(engine());
  engine::Vec2 anchor = knot ? knot->transform().position().xy() : rest_.xy();
  engine::Vec2 d{finger.x - anchor.x, finger.y - anchor.y};
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  // Shortens the offset to the string's length and keeps its direction: with a string of 4, an
  // offset of (6, 8) has length 10 and becomes (2.4, 3.2).
  if (len > stringLength && len > 0) d = {d.x * stringLength / len, d.y * stringLength / len};
  // Read before the move, as the lean comes from the distance covered in this step: 0.1 to the
  // right leans -6 degrees, while 0.3 would give -18 and is held at -14.
  const engine::Vec3 before = transform().position();
  const engine::Vec3 to{anchor.x + d.x, anchor.y + d.y, before.z};
  transform().setPosition(to);
  // It leans against the way it is pulled, as a balloon does through the air.
  const float tilt = std::clamp((before.x - to.x) * 60.0f, -kMaxTilt, kMaxTilt);
  transform().setLocalEulerAngles({0, 0, tilt});
}

void ToyBalloon::letGo() {
  if (!held) return;
  held = false;
  // If input was locked during the drag, the camera stays stopped.
  if (!GameManager::Instance(context())->InputLocked()) CameraController::stop(context()) = false;
  balloonSound(context(), letGoSound);
  // Straightens up during the same 1.2 s as the flight; bobbing resumes only on arrival, so it
  // swings from the rest position.
  engine::tween::rotateLocal(object(), {0, 0, 0}, kFloatHomeSeconds);
  engine::tween::move(object(), rest_, kFloatHomeSeconds)
      .ease(engine::Ease::OutBack)
      .onComplete(this, [this] { bob(); });
}

void ToyBalloon::describe(engine::TypeBuilder<ToyBalloon>& t) {
  t.field("knot", &ToyBalloon::knot)
      .field("stringLength", &ToyBalloon::stringLength)
      .field("pressSound", &ToyBalloon::pressSound)
      .field("letGoSound", &ToyBalloon::letGoSound)
      .field("held", &ToyBalloon::held);
}

}  // namespace game
