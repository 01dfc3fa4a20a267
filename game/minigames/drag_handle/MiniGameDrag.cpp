#include "game/minigames/drag_handle/MiniGameDrag.h"

#include "engine/core/SceneObject.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/time/TweenManager.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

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
  restAngles_ = transform().localEulerAngles();
  if (!glideBackSound) glideBackSound = engine().assets().get<engine::AudioClip>("miniGlideBack");
  if (!refusedSound) refusedSound = engine().assets().get<engine::AudioClip>("miniUhOh");
  findController();
}

void MiniGameDrag::onPointerDown() {
  if (gateClosed()) return;
  carried_ = true;
  // Caught again on its way home: it stays under the finger.
  glide_.kill();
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
  // On the frame that took the reference the two are equal and the flags stay. Moving from x 0 to
  // 1 on the next frame clears both, which asks for a new reference and lets the once-per-step
  // action run again.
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

void MiniGameDrag::onDisable() {
  carried_ = false;
}

void MiniGameDrag::onPointerUp() {
  carried_ = false;
  if (gateClosed()) return;
  const Vec3 released = keepsWorldPosition() ? transform().position() : transform().localPosition();
  refused_ = false;
  upReactions();
  if (keepsWorldPosition())
    transform().setPosition(startPosition);
  else
    transform().setLocalPosition(startPosition);
  // The game's reactions see the item home, as they always have; its hint may show again in this same
  // frame, and a press on the hint must find the item where it is drawn now.
  engine().physics().syncTransforms();
  if (!ActionUpEvent.empty()) ActionUpEvent.raise();
  glideHome(released);
}

// A child who lets go beside the place sees the item travel back instead of vanishing from under the
// finger. The game took the item over when it moved, hid or animated it on release: then it is left alone.
void MiniGameDrag::glideHome(Vec3 released) {
  const Vec3 now = keepsWorldPosition() ? transform().position() : transform().localPosition();
  if (!(now == startPosition) || released == startPosition || !object().activeInHierarchy() ||
      engine().tweens().isTweening(object())) {
    homeReactions();
    return;
  }
  const engine::AudioClipRef& sound = refused_ ? refusedSound : glideBackSound;
  if (refused_ || engine::distance(released, startPosition) >= kCarriedAway)
    if (SoundManager* s = SoundManager::instance(context()).get(); s && sound) s->PlayEffect(sound);
  if (keepsWorldPosition()) {
    transform().setPosition(released);
    glide_ =
        engine::tween::move(object(), startPosition, kGlideSeconds).ease(engine::Ease::OutQuad).unscaled();
  } else {
    transform().setLocalPosition(released);
    glide_ = engine::tween::moveLocal(object(), startPosition, kGlideSeconds)
                 .ease(engine::Ease::OutQuad)
                 .unscaled();
  }
  glide_.onComplete(this, [this, refused = refused_] {
    homeReactions();
    if (refused) shakeHead();
  });
  refused_ = false;
  engine().physics().syncTransforms();
}

// Once home: a quick no-no about its own angle, back where it was.
void MiniGameDrag::shakeHead() {
  const Vec3 rest = restAngles_;
  engine::SceneObject& self = object();
  engine::tween::rotateLocal(self, rest + Vec3{0, 0, kWiggleDegrees}, kWiggleSeconds)
      .unscaled()
      .onComplete(this, [this, rest] {
        engine::tween::rotateLocal(object(), rest - Vec3{0, 0, kWiggleDegrees}, kWiggleSeconds * 2)
            .unscaled()
            .onComplete(this, [this, rest] {
              engine::tween::rotateLocal(object(), rest, kWiggleSeconds).unscaled();
            });
      });
}

void MiniGameDrag::describe(engine::TypeBuilder<MiniGameDrag>& t) {
  t.field("screenPoint", &MiniGameDrag::screenPoint)
      .field("offset", &MiniGameDrag::offset)
      .field("dragOff", &MiniGameDrag::dragOff)
      .field("startPosition", &MiniGameDrag::startPosition)
      .field("PreviousPosition", &MiniGameDrag::PreviousPosition)
      .field("glideBackSound", &MiniGameDrag::glideBackSound)
      .field("refusedSound", &MiniGameDrag::refusedSound)
      .field("flag1", &MiniGameDrag::flag1)
      .field("flag2", &MiniGameDrag::flag2);
}

}  // namespace game
