/*
 * Each accepted press moves one entry on through a list of sprites or animation clips:
 * onPointerDown() holds the camera and calls StepForward(), which deals with the sound and then
 * hands an index to show(). touchCount is the index of the next entry, so the entry on display is
 * touchCount - 1, and onEnable() uses that to put the picture and the loop back after a pause.
 * start() has to run before a step, since it finds the components that the other methods check.
 */
#include "game/framework/StateChangerObject.h"

#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"
#include "game/framework/CameraController.h"
#include "game/framework/PlacingObjectData.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

void StateChangerObject::start() {
  mySpriteRenderer = getComponent<engine::SpriteRenderer>();
  myAnimator = getComponent<engine::AnimationPlayer>();
  myAudio = getComponent<engine::AudioSource>();
  if (!myAudio) myAudio = addLoopSource(object(), kSourceVolume);
}

int StateChangerObject::entries() const {
  // Only the list chosen by isSpriteBased counts; entries in the other one are ignored.
  return static_cast<int>(isSpriteBased ? arrayOfSpritesToChangeWith.size() : arrayOfAnimationClips.size());
}

void StateChangerObject::show(int index) {
  if (index < 0 || index >= entries()) engine::missing("StateChangerObject: an entry to show");
  if (isSpriteBased)
    mySpriteRenderer.checked("StateChangerObject.mySpriteRenderer").sprite =
        arrayOfSpritesToChangeWith[static_cast<size_t>(index)];
  else
    myAnimator.checked("StateChangerObject.myAnimator")
        .play(arrayOfAnimationClips[static_cast<size_t>(index)]->name);
}

void StateChangerObject::onPointerDown() {
  if (GameManager::Instance(context())->InputLocked()) return;
  CameraController::stop(context()) = true;
  StepForward();
}

void StateChangerObject::StepForward() {
  engine::AudioSource& audio = myAudio.checked("StateChangerObject.myAudio");
  // The one-shot needs both a clip and isLopping off. Every other combination, a missing clip
  // included, flips the loop on myAudio instead.
  if (tappingSound && !isLopping) {
    if (SoundManager* s = SoundManager::instance(context()).get()) s->PlayEffect(tappingSound);
  } else if (isPlaying) {
    audio.stop();
    isPlaying = false;
  } else {
    audio.setClip(tappingSound);
    audio.play();
    isPlaying = true;
  }
  int i = touchCount;
  // The wrap happens at the next step, not when touchCount is stored. With 3 entries the third tap
  // stores 3, and the fourth finds 3, shows entry 0 and stores 1. An empty list also gives 0,
  // which show() rejects.
  if (i >= entries()) i = 0;
  show(i);
  isFirstTime = true;
  touchCount = i + 1;
}

void StateChangerObject::onPointerUp() {
  if (!GameManager::Instance(context())->InputLocked()) CameraController::stop(context()) = false;
}

void StateChangerObject::onEnable() {
  if (!isFirstTime) return;
  engine::AudioSource& audio = myAudio.checked("StateChangerObject.myAudio");
  if (isPlaying) {
    audio.setClip(tappingSound);
    audio.play();
  } else {
    audio.stop();
  }
  // isFirstTime is set only after a step has stored i + 1, so the index here is the entry shown
  // last.
  show(touchCount - 1);
}

void StateChangerObject::describe(engine::TypeBuilder<StateChangerObject>& t) {
  t.field("isSpriteBased", &StateChangerObject::isSpriteBased)
      .field("arrayOfSpritesToChangeWith", &StateChangerObject::arrayOfSpritesToChangeWith)
      .field("arrayOfAnimationClips", &StateChangerObject::arrayOfAnimationClips)
      .field("tappingSound", &StateChangerObject::tappingSound)
      .field("isLopping", &StateChangerObject::isLopping)
      .field("touchCount", &StateChangerObject::touchCount)
      .field("isPlaying", &StateChangerObject::isPlaying);
  t.op("StepForward", &StateChangerObject::StepForward);
}

}  // namespace game
