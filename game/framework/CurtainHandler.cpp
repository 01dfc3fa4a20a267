/*
 * Runs a pair of curtains as a two-state container whose state picks the box that a tap must hit.
 * OnTouchBegin only records the press; onLift, subscribed when isWorkingIndependently is set,
 * decides whether it was a tap and switches through setCurrentState. That leads to OpenTheLocker
 * or CloseTheLocker, which play sound and clip and lock or unlock the contents. start has to
 * measure both boxes before a hit test means anything.
 */
#include "game/framework/CurtainHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "game/framework/CameraController.h"
#include "game/framework/ContainerContents.h"
#include "game/framework/MainScript.h"

namespace game {

// There is no test for the state already held: setting open twice plays the opening sound and clip
// twice.
void CurtainHandler::setCurrentState(curtainState s) {
  currentState = s;
  if (s == curtainState::close)
    CloseTheLocker();
  else
    OpenTheLocker();
}

void CurtainHandler::start() {
  // Makes the CloseTheLocker call at the end of start silent; that call sets the flag, so later
  // closings are heard.
  isfirst = false;
  LockObjects();
  engine::SceneObject& curtain = CurtainObject.checked("CurtainHandler.CurtainObject");
  // The order matters: the open box is measured at the scale the scene gives the curtain, the
  // closed one at scale 1. Both are world boxes taken once, so they do not follow a curtain that
  // is moved later.
  openStateBound = pictureBounds(curtain, isColliderBased);
  curtain.transform().setLocalScale({1, 1, 1});
  closeStateBound = pictureBounds(curtain, isColliderBased);
  if (auto* a = getComponent<engine::AnimationPlayer>()) a->setEnabled(true);
  currentState = curtainState::close;
  CloseTheLocker();
}

engine::SceneObject* CurtainHandler::hitPicture(engine::Vec2 p) {
  const engine::Rect& box = currentState == curtainState::close ? closeStateBound : openStateBound;
  return box.contains(p) ? &CurtainObject.checked("CurtainHandler.CurtainObject") : nullptr;
}

void CurtainHandler::onEnable() {
  TapContainer::onEnable();
  if (isWorkingIndependently)
    liftId_ =
        MainScript::TouchEnded(context()).add(this, [this](const engine::PointerEvent& p) { onLift(p); });
}

void CurtainHandler::onDisable() {
  TapContainer::onDisable();
  if (liftId_) MainScript::TouchEnded(context()).remove(liftId_);
  liftId_ = 0;
  // A press cut off by disabling is dropped, so a lift that comes after enabling again cannot
  // complete it.
  pressed_ = false;
}

void CurtainHandler::OnTouchBegin(const engine::PointerEvent& press) {
  if (!containerTapAllowed()) return;
  // Nothing happens yet and the finger stays free, so the room can pan from here.
  pressed_ = true;
  press_ = press;
}

void CurtainHandler::onLift(const engine::PointerEvent& lift) {
  if (!pressed_ || lift.pointerId != press_.pointerId) return;
  pressed_ = false;
  // Asked again because a panel may have opened or a drag begun since the press, which is already
  // used up by now.
  if (!containerTapAllowed()) return;
  // On a screen 1000 pixels high the limit is about 30: a finger that moved 20 has tapped, one
  // that moved 40 has not.
  const float slop = kTapSlop * engine().camera().screenHeight();
  if (engine::distance(lift.screen, press_.screen) > slop) return;
  const engine::Vec2 p = press_.world;
  // The press point is tested, not the lift point. The else keeps one tap to one change, since the
  // first branch alters currentState.
  if (currentState == curtainState::close && closeStateBound.contains(p))
    setCurrentState(curtainState::open);
  else if (currentState == curtainState::open && openStateBound.contains(p))
    setCurrentState(curtainState::close);
}

void CurtainHandler::playState(const engine::AnimationClipRef& clip) {
  if (!clip) return;
  CurtainObject.checked("CurtainHandler.CurtainObject")
      .requireComponent<engine::AnimationPlayer>()
      .play(clip->name);
}

void CurtainHandler::OpenTheLocker() {
  playEffect(openingSound);
  playState(OpenClip);
  // Unlocking waits for kUnlockDelay, whereas closing locks at once. The string is the name
  // describe registers for UnlockObjects, so change the two together.
  invoke("UnlockObjects", kUnlockDelay);
}

void CurtainHandler::CloseTheLocker() {
  if (isfirst)
    playEffect(closingSound);
  else
    isfirst = true;
  playState(CloseClip);
  LockObjects();
}

void CurtainHandler::LockObjects() {
  setContents(false, false);
}

void CurtainHandler::UnlockObjects() {
  setContents(true, false);
}

void CurtainHandler::describe(engine::TypeBuilder<CurtainHandler>& t) {
  t.base<TapContainer>();
  t.field("currentState", &CurtainHandler::currentState)
      .field("CurtainObject", &CurtainHandler::CurtainObject)
      .field("isColliderBased", &CurtainHandler::isColliderBased)
      .field("OpenClip", &CurtainHandler::OpenClip)
      .field("CloseClip", &CurtainHandler::CloseClip)
      .field("openingSound", &CurtainHandler::openingSound)
      .field("closingSound", &CurtainHandler::closingSound)
      .field("isfirst", &CurtainHandler::isfirst);
  t.op("OpenTheLocker", &CurtainHandler::OpenTheLocker)
      .op("CloseTheLocker", &CurtainHandler::CloseTheLocker)
      .op("LockObjects", &CurtainHandler::LockObjects)
      .op("UnlockObjects", &CurtainHandler::UnlockObjects);
}

}  // namespace game
