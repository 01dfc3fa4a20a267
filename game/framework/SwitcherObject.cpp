/*
 * A press inside the box flips the switch: update() passes an owned press to Tapped(), which
 * checks that input is free and calls toggle(). touchCount is inverted, true meaning off, and the
 * two flags choose between toggled objects with a loop or a one-shot, looping particles, and a
 * timed burst. isTapped records that there is a state to resume, which onEnable() reads when the
 * object comes back. start() must have run before any sound is touched, because it settles which
 * audio source is used.
 */
#include "game/framework/SwitcherObject.h"

#include "engine/core/SceneObject.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "game/framework/CameraController.h"
#include "game/framework/ContainerContents.h"
#include "game/framework/ItemMover.h"
#include "game/framework/PlacingObjectData.h"
#include "game/state/GameManager.h"

namespace game {

void SwitcherObject::start() {
  // Sets only the state. No sound starts and no target is toggled, so the scene must already look
  // switched on.
  if (isAlreadyOn) touchCount = false;
  // A source assigned in the scene wins, then one on this object, and only then is a new one
  // added.
  if (!audioSourceObject) audioSourceObject = getComponent<engine::AudioSource>();
  if (!audioSourceObject) audioSourceObject = addLoopSource(object(), kSourceVolume);
  object().requireComponent<engine::BoxCollider>().isTrigger = true;
  started_ = true;
}

void SwitcherObject::update() {
  const engine::PointerRouter::Primary pointer = engine().pointer().primary();
  // Only a press this object owns (every switch on it toggles with it).
  const engine::Component* owner = pointer.event.owner.get();
  if (pointer.down && owner && &owner->object() == &object())
    Tapped({pointer.event.world.x, pointer.event.world.y, 0});
  if (pointer.up && !GameManager::Instance(context())->InputLocked())
    CameraController::stop(context()) = false;
}

void SwitcherObject::Tapped(engine::Vec3 worldPosition) {
  // A tap made while an item is held belongs to that item, so the switch ignores it.
  if (GameManager::Instance(context())->InputLocked() || ItemMover::selectedItem(context())) return;
  if (!colliderBounds(object().requireComponent<engine::BoxCollider>()).contains(worldPosition.xy())) return;
  CameraController::stop(context()) = true;
  toggle();
  // A burst replays on every tap and never counts as switched on.
  if (!isParticleSystemBased || isParticleLoopBased || !touchCount) isTapped = true;
}

void SwitcherObject::CustomCallFromOthers() {
  // Goes straight to toggle(), without the lock, held item and box tests of Tapped() and without
  // holding the camera.
  toggle();
}

void SwitcherObject::stopSound() {
  engine::AudioSource& source = audioSourceObject.checked("SwitcherObject.audioSourceObject");
  source.stop();
  // Dropping the clip as well means that a later play() on this source has nothing left over to
  // start; toggle() sets the clip again before it plays.
  source.setClip(nullptr);
}

void SwitcherObject::toggle() {
  engine::AudioSource& source = audioSourceObject.checked("SwitcherObject.audioSourceObject");
  if (!isParticleSystemBased) {
    // Without particles this flag decides only the sound: a loop that lasts while the switch is
    // on, or a one-shot on every flip. Only the one-shot looks at the music setting.
    if (isParticleLoopBased) {
      // touchCount still holds the old state here, so true means the switch is just going on. It
      // is flipped at the end of this branch.
      if (touchCount) {
        source.setClip(tappingSound);
        source.play();
      } else {
        stopSound();
      }
    } else if (engine().settings().getInt(kMusicKey, 1) == 1 && tappingSound) {  // unset: on
      source.playOneShot(tappingSound);
    }
    for (auto& o : arrayOfToTurnOn) {
      engine::SceneObject& target = o.checked("SwitcherObject.arrayOfToTurnOn");
      // Each target is flipped from its own state, not set to the switch's state. A list may
      // therefore mix both kinds: with a glow inactive and a dark overlay active, one tap swaps
      // them and the next swaps them back.
      target.setActive(!target.activeSelf());
    }
    touchCount = !touchCount;
    return;
  }
  if (touchCount) {
    source.setClip(tappingSound);
    source.play();
    for (auto& p : arrayOfParticleSystems) p.checked("SwitcherObject.arrayOfParticleSystems").play();
    // A loop is now on and the next tap stops it. A burst leaves touchCount true, so the next tap
    // plays it again, and burst() ends its sound.
    if (isParticleLoopBased)
      touchCount = false;
    else
      startCoroutine(burst());
    return;
  }
  stopSound();
  for (auto& p : arrayOfParticleSystems) p.checked("SwitcherObject.arrayOfParticleSystems").stop();
  touchCount = true;
}

void SwitcherObject::restoredFromMemory() {
  if (touchCount) return;  // off (a burst never counts as on)
  engine::AudioSource& source = audioSourceObject.checked("SwitcherObject.audioSourceObject");
  // A switch with neither flag has only a one-shot, which is not repeated for a restored room.
  if (isParticleSystemBased || isParticleLoopBased) {
    source.setClip(tappingSound);
    source.play();
  }
  if (isParticleSystemBased)
    for (auto& p : arrayOfParticleSystems) p.checked("SwitcherObject.arrayOfParticleSystems").play();
  // Marks the restored state as one to resume, so that onEnable() starts it again after the object
  // has been disabled.
  isTapped = true;
}

engine::Task SwitcherObject::burst() {
  if (arrayOfParticleSystems.empty()) engine::missing("SwitcherObject.arrayOfParticleSystems[0]");
  // The first effect's duration times the sound for the whole list: if it lasts 2 s, the sound
  // stops after 2 s whatever the others last. An empty list is reported as missing content, since
  // there is nothing to time by.
  co_await engine::wait(arrayOfParticleSystems[0].checked("SwitcherObject.arrayOfParticleSystems").duration);
  stopSound();
}

void SwitcherObject::onDisable() {
  // The press target's callback captures this, so it must not outlive the enabled component.
  // onEnable() registers a new one.
  engine().pointer().removePressTarget(targetId_);
}

void SwitcherObject::onEnable() {
  // A switch takes a press only where it is drawn on top: a press on an item in front of the lamp lifts
  // the item and leaves the lamp as it is.
  targetId_ = engine().pointer().addPressTarget(
      *this, [this](const engine::PointerEvent& p) -> std::optional<long long> {
        // The same tests as in Tapped(), so the switch does not claim a press that it would then
        // ignore.
        if (GameManager::Instance(context())->InputLocked() || ItemMover::selectedItem(context()))
          return std::nullopt;
        if (!colliderBounds(object().requireComponent<engine::BoxCollider>()).contains(p.world))
          return std::nullopt;
        return engine().pointer().drawnKey(object(), p.world);
      });
  // On the first enable start() has not yet chosen the audio source, and an untouched switch has
  // nothing to resume.
  if (!started_ || !isTapped) return;
  if (touchCount) {
    stopSound();
    for (auto& p : arrayOfParticleSystems) p.checked("SwitcherObject.arrayOfParticleSystems").stop();
  } else {
    audioSourceObject.checked("SwitcherObject.audioSourceObject").play();
    for (auto& p : arrayOfParticleSystems) p.checked("SwitcherObject.arrayOfParticleSystems").play();
  }
}

void SwitcherObject::describe(engine::TypeBuilder<SwitcherObject>& t) {
  t.field("isParticleSystemBased", &SwitcherObject::isParticleSystemBased)
      .field("arrayOfToTurnOn", &SwitcherObject::arrayOfToTurnOn)
      .field("isAlreadyOn", &SwitcherObject::isAlreadyOn)
      .field("arrayOfParticleSystems", &SwitcherObject::arrayOfParticleSystems)
      .field("isParticleLoopBased", &SwitcherObject::isParticleLoopBased)
      .field("tappingSound", &SwitcherObject::tappingSound)
      .field("audioSourceObject", &SwitcherObject::audioSourceObject)
      .field("touchCount", &SwitcherObject::touchCount)
      .field("isTapped", &SwitcherObject::isTapped);
  t.op("CustomCallFromOthers", &SwitcherObject::CustomCallFromOthers);
}

}  // namespace game
