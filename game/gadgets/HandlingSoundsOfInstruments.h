#pragma once
// An instrument that sounds while something is placed on it (a character playing it): its audio source is
// heard then, if the "Music" setting is on, and silent otherwise. While a settings panel asks for quiet
// (GameManager::HandlingInstrumentSounds) it is muted.
//
// A character's hand holds anything, so an instrument played in a hand is heard from a sound object beside
// the hand: `watched` names the hand's point (instead of the object itself) and `onlyFor` the item that
// counts as "something placed" there (any child when empty).
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/state/SettingsKeys.h"

namespace game {

class HandlingSoundsOfInstruments : public engine::Component {
 public:
  static constexpr const char* kMusicKey = keys::kMusic;

  engine::Ref<engine::AudioSource> myAudio;  // its own source when not set
  bool isPlayOnAwake = true;  // true: the source always plays and is only muted; false: started and stopped
  engine::Ref<engine::SceneObject> watched;  // whose child plays it; the object itself when not set
  std::string onlyFor;                       // the name the child must have; any child when empty

  void onEnable() override;
  void start() override;
  void update() override;

  static void describe(engine::TypeBuilder<HandlingSoundsOfInstruments>& t);

 private:
  [[nodiscard]] bool musicOn() const;
  [[nodiscard]] bool holdsSomething() const;

  bool hasChild = false;
  bool checkOnMusicOn = false;
};

}  // namespace game
