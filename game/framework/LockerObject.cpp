/*
 * A locker that a press toggles between closed and open, in one of two modes: angle-based, where
 * the object itself turns about y, or picture-based, where one closed picture is swapped for a set
 * of open ones. OnTouchBegin() tests the press and calls setCurrentState(), which runs the opening
 * or closing. Contents are locked as soon as closing begins, but unlocked only after the opening
 * turn completes or a delay has passed.
 */
#include "game/framework/LockerObject.h"

#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "game/framework/CameraController.h"
#include "game/framework/ContainerContents.h"

namespace game {

// The state is stored before the matching action runs, and picture hit tests read it to choose
// which boxes count.
void LockerObject::setCurrentState(lockerState s) {
  currentState = s;
  if (s == lockerState::close)
    CloseTheLocker();
  else
    OpenTheLocker();
}

void LockerObject::start() {
  // Must be read before the CloseTheLocker() call below, which turns the object to this angle.
  defaultRotationY = transform().localEulerAngles().y;
  isfirst = false;
  // Boxes pair with OpenStateImage by index, which hitPicture() relies on to return the right
  // picture. In angle mode they stay default, as the collider is tested instead.
  openStateBound.assign(OpenStateImage.size(), engine::Rect{});
  LockObjects();
  if (!isAngleBased) {
    // Taken once, before the first close hides the open pictures.
    for (size_t i = 0; i < OpenStateImage.size(); ++i)
      openStateBound[i] =
          pictureBounds(OpenStateImage[i].checked("LockerObject.OpenStateImage"), isColliderBased);
    closeStateBound = pictureBounds(CloseStateImage.checked("LockerObject.CloseStateImage"), isColliderBased);
  }
  // Whatever state was loaded, the locker begins closed.
  currentState = lockerState::close;
  CloseTheLocker();
}

engine::SceneObject* LockerObject::hitPicture(engine::Vec2 p) {
  if (isAngleBased)
    return colliderBounds(object().requireComponent<engine::Collider>()).contains(p) ? &object() : nullptr;
  if (currentState == lockerState::open) {
    for (size_t i = 0; i < openStateBound.size(); ++i)
      if (openStateBound[i].contains(p)) return &OpenStateImage.at(i).checked("LockerObject.OpenStateImage");
    return nullptr;
  }
  return closeStateBound.contains(p) ? &CloseStateImage.checked("LockerObject.CloseStateImage") : nullptr;
}

void LockerObject::OnTouchBegin(const engine::PointerEvent& press) {
  if (!containerTapAllowed()) return;
  const engine::Vec2 p = press.world;
  if (isAngleBased) {
    if (!colliderBounds(object().requireComponent<engine::Collider>()).contains(p)) return;
    CameraController::stop(context()) = true;
    // A press during a turn still halts the camera but does not reverse the locker; the turn's
    // completion clears this flag.
    if (stop) return;
    stop = true;
    setCurrentState(currentState == lockerState::open ? lockerState::close : lockerState::open);
    return;
  }
  if (currentState == lockerState::open) {
    for (const engine::Rect& box : openStateBound) {
      if (!box.contains(p)) continue;
      takeTouch(engine(), press, *this);
      setCurrentState(lockerState::close);
    }
  } else if (closeStateBound.contains(p)) {
    takeTouch(engine(), press, *this);
    setCurrentState(lockerState::open);
  }
}

void LockerObject::OpenTheLocker() {
  playEffect(openingSound);
  if (isAngleBased) {
    engine::Vec3 world = transform().eulerAngles();
    engine::tween::rotateLocal(object(), {world.x, rotationAngleY, world.z}, kTurnSeconds)
        .onComplete(this, [this] {
          UnlockObjects();
          stop = false;
        });
    return;
  }
  CloseStateImage.checked("LockerObject.CloseStateImage").setActive(false);
  for (auto& image : OpenStateImage) image.checked("LockerObject.OpenStateImage").setActive(true);
  invoke("UnlockObjects", kUnlockDelay);
}

void LockerObject::CloseTheLocker() {
  // The first close is the one start() makes to set the scene up, so it is silent; later ones play
  // the sound.
  if (isfirst)
    playEffect(closingSound);
  else
    isfirst = true;
  LockObjects();
  if (isAngleBased) {
    engine::Vec3 world = transform().eulerAngles();
    engine::tween::rotateLocal(object(), {world.x, defaultRotationY, world.z}, kTurnSeconds)
        .onComplete(this, [this] { stop = false; });
    return;
  }
  for (auto& image : OpenStateImage) image.checked("LockerObject.OpenStateImage").setActive(false);
  CloseStateImage.checked("LockerObject.CloseStateImage").setActive(true);
}

void LockerObject::LockObjects() {
  setContents(false, true);
}

void LockerObject::UnlockObjects() {
  setContents(true, true);
}

void LockerObject::describe(engine::TypeBuilder<LockerObject>& t) {
  t.base<TapContainer>();
  t.field("currentState", &LockerObject::currentState)
      .field("isAngleBased", &LockerObject::isAngleBased)
      .field("rotationAngleY", &LockerObject::rotationAngleY)
      .field("OpenStateImage", &LockerObject::OpenStateImage)
      .field("CloseStateImage", &LockerObject::CloseStateImage)
      .field("isColliderBased", &LockerObject::isColliderBased)
      .field("openingSound", &LockerObject::openingSound)
      .field("closingSound", &LockerObject::closingSound)
      .field("stop", &LockerObject::stop)
      .field("isfirst", &LockerObject::isfirst);
  // Calling the open or close op directly leaves currentState unchanged; only setCurrentState()
  // updates both together.
  t.op("OpenTheLocker", &LockerObject::OpenTheLocker)
      .op("CloseTheLocker", &LockerObject::CloseTheLocker)
      .op("LockObjects", &LockerObject::LockObjects)
      .op("UnlockObjects", &LockerObject::UnlockObjects);
}

}  // namespace game
