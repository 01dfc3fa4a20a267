/*
 * Watches the children of the bed's anchor each frame and derives two separate states from them.
 * Any child at all switches the bed's collider off; a sleeping character among them switches the
 * room to night. setNight() makes the whole change of shade, lullaby and background music, and
 * runs when the sleeping state differs from what is shown or when the room is restored.
 */
#include "game/gadgets/HandlingBedIssue.h"

#include "engine/physics/BoxCollider.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/SpriteTweens.h"
#include "engine/runtime/Engine.h"
#include "game/framework/CharacterLife.h"
#include "game/shell/BgSoundController.h"
#include "game/state/SettingsKeys.h"

namespace game {

void HandlingBedIssue::start() {
  // The lullaby is the bed's to start, whatever its source was told.
  if (engine::AudioSource* song = lullaby.get()) song->stop();
  if (engine::SpriteRenderer* shade = night.get()) {
    engine::Color c = shade->color;
    c.a = 0;
    shade->color = c;
    shade->setEnabled(false);
  }
}

// Looks at direct children only; one sleeper is enough, and children without a CharacterLife are
// passed over.
bool HandlingBedIssue::someoneSleeps() const {
  for (engine::SceneObject* lying : myChild->children())
    if (auto* life = lying->getComponent<CharacterLife>(); life && life->isAsleep) return true;
  return false;
}

void HandlingBedIssue::setNight(bool on) {
  isNight = nightShown_ = on;
  if (engine::SpriteRenderer* shade = night.get()) {
    shade->setEnabled(true);
    engine::Ref<engine::SpriteRenderer> ref(shade);
    // The shade is enabled before either fade so that the fade can be seen, and only the fade to
    // day disables it at the end. The Ref guards against a shade destroyed meanwhile.
    engine::fadeTo(*shade, on ? kNightAlpha : 0.0f, kFadeSeconds).onComplete(this, [ref, on] {
      if (!on && ref) ref->setEnabled(false);
    });
  }
  if (on) {
    if (BgSoundController* bg = BgSoundController::Instance(context()))
      if (auto* music = bg->getComponent<engine::AudioSource>(); music && music->isPlaying()) {
        // Only music that was playing is paused and remembered, so music that was already silent
        // is not started by the morning.
        music->pause();
        heldMusic_ = music;
      }
    // Unset means on, as the settings panel starts it.
    if (engine::AudioSource* song = lullaby.get(); song && engine().settings().getInt(keys::kMusic, 1) == 1)
      song->play();
    return;
  }
  if (engine::AudioSource* song = lullaby.get()) song->stop();
  if (engine::AudioSource* music = heldMusic_.get()) music->unPause();
  heldMusic_.reset();
}

void HandlingBedIssue::onDisable() {
  // The music lives on in the next room: it must not stay held.
  if (engine::AudioSource* music = heldMusic_.get()) music->unPause();
  heldMusic_.reset();
  // With nightShown_ cleared, a sleeper still lying here when updates resume counts as a change
  // and brings the night back.
  isNight = nightShown_ = false;
}

// Applies the state without comparing it first, since the restored shade may not match
// nightShown_.
void HandlingBedIssue::restoredFromMemory() {
  setNight(someoneSleeps());
}

void HandlingBedIssue::update() {
  const bool occupied = !myChild->children().empty();
  if (!occupied && hasChild) {
    hasChild = false;
    object().requireComponent<engine::BoxCollider>().setEnabled(true);
  } else if (occupied && !hasChild) {
    hasChild = true;
    object().requireComponent<engine::BoxCollider>().setEnabled(false);
  }
  // Compares with the private nightShown_ and not with isNight, so a script that writes isNight
  // does not set off a change.
  if (const bool sleeps = someoneSleeps(); sleeps != nightShown_) setNight(sleeps);
}

// night and lullaby may be left unset, but myChild must be set: it is used every frame without a
// test.
void HandlingBedIssue::describe(engine::TypeBuilder<HandlingBedIssue>& t) {
  t.field("myChild", &HandlingBedIssue::myChild)
      .field("night", &HandlingBedIssue::night)
      .field("lullaby", &HandlingBedIssue::lullaby)
      .field("isNight", &HandlingBedIssue::isNight);
}

}  // namespace game
