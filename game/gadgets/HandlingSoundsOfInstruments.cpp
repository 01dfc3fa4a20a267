/*
 * Sounds an audio source while a matching child sits on the watched place. update() reacts to the
 * child arriving or leaving, tracked in `hasChild`, and then to the quiet request, tracked in
 * `checkOnMusicOn`. With isPlayOnAwake the source is controlled by volume alone; without it, it is
 * also played and stopped.
 */
#include "game/gadgets/HandlingSoundsOfInstruments.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Engine.h"
#include "game/state/GameManager.h"

namespace game {

bool HandlingSoundsOfInstruments::musicOn() const {
  // Unset (a first run that has not met the settings panel yet) means on, as the panel starts it.
  return engine().settings().getInt(kMusicKey, 1) == 1;
}

// Only the first child is compared with onlyFor; a matching item further down the list does not
// count.
bool HandlingSoundsOfInstruments::holdsSomething() const {
  const engine::SceneObject& place = watched ? *watched : object();
  if (place.childCount() == 0) return false;
  return onlyFor.empty() || place.child(0).name() == onlyFor;
}

void HandlingSoundsOfInstruments::start() {
  if (!myAudio) myAudio = &object().requireComponent<engine::AudioSource>();
  if (isPlayOnAwake)
    myAudio->setVolume(0);
  else
    myAudio->setPlayOnAwake(false);
  checkOnMusicOn = false;
}

// Covers an object enabled again with the child still in place: hasChild is still true then, so
// update() would see no arrival. Before start() has filled in a missing myAudio there is nothing
// to do.
void HandlingSoundsOfInstruments::onEnable() {
  if (!myAudio || !holdsSomething()) return;
  if (musicOn()) {
    if (!isPlayOnAwake) myAudio->play();
    myAudio->setVolume(1);
  } else {
    if (!isPlayOnAwake) myAudio->stop();
    myAudio->setVolume(0);
  }
}

void HandlingSoundsOfInstruments::update() {
  engine::AudioSource& source = *myAudio;
  if (holdsSomething() && !hasChild) {
    hasChild = true;
    if (musicOn()) {
      if (!isPlayOnAwake) source.play();
      source.setVolume(1);
    }
    // Set even when the music is off: it records that quiet has not been applied yet. A child
    // arriving during quiet therefore gets volume 1 here and is muted again further down in the
    // same frame.
    checkOnMusicOn = true;
  } else if (!holdsSomething() && hasChild) {
    hasChild = false;
    if (!isPlayOnAwake) source.stop();
    source.setVolume(0);
    checkOnMusicOn = false;
  }
  if (!holdsSomething()) return;
  const bool quiet = GameManager::Instance(context())->HandlingInstrumentSounds;
  if (checkOnMusicOn && quiet) {
    source.setVolume(0);
    checkOnMusicOn = false;
  } else if (!checkOnMusicOn && !quiet) {
    // The setting is read again when quiet ends, so a change made in the panel meanwhile takes
    // effect here.
    source.setVolume(musicOn() ? 1 : 0);
    checkOnMusicOn = true;
  }
}

void HandlingSoundsOfInstruments::describe(engine::TypeBuilder<HandlingSoundsOfInstruments>& t) {
  t.field("myAudio", &HandlingSoundsOfInstruments::myAudio)
      .field("isPlayOnAwake", &HandlingSoundsOfInstruments::isPlayOnAwake)
      .field("watched", &HandlingSoundsOfInstruments::watched)
      .field("onlyFor", &HandlingSoundsOfInstruments::onlyFor)
      .field("hasChild", &HandlingSoundsOfInstruments::hasChild);
}

}  // namespace game
