#pragma once
// Keeps the background-music object alive across scene loads so the music runs on without a restart.
// The first copy the player meets survives; copies placed in later scenes remove themselves as they
// appear, before their audio source makes a sound (put this component before the AudioSource).
#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class BgSoundController : public engine::Component {
 public:
  /// What BgSoundController keeps for the whole session (one per engine: see Context::session).
  struct Session {
    engine::Ref<BgSoundController> instance;
  };
  static engine::Ref<BgSoundController>& instance(engine::Context& c) {
    return c.session<Session>().instance;
  }

  /// The surviving component (nothing in the game calls it: the settings panel finds "BgSound" by name).
  static BgSoundController* Instance(engine::Context& c) { return instance(c).get(); }

  void awake() override;

  static void describe(engine::TypeBuilder<BgSoundController>& t);
};

}  // namespace game
