#pragma once
// Keeps the background-music object alive across scene loads so the music runs on without a restart.
// The first copy the player meets survives; copies placed in later scenes remove themselves as they
// appear, before their audio source makes a sound (put this component before the AudioSource).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class BgSoundController : public engine::Component {
 public:
  static engine::Ref<BgSoundController> instance;

  /// The surviving component (nothing in the game calls it: the settings panel finds "BgSound" by name).
  static BgSoundController* Instance() { return instance.get(); }

  void awake() override;

  static void describe(engine::TypeBuilder<BgSoundController>& t);
};

}  // namespace game
