#pragma once
// The device back key is answered by several components of one scene (the settings panel, the exit popup,
// the privacy notice, a scene's BackButtonScript) and the engine calls them in no set order. One press
// does one thing: the first that takes it (the topmost open panel closing) keeps it from the others until
// the key is let go, so closing a panel neither leaves the scene nor opens the exit popup on the same press.
// It sits with the game's state because a card of the services (the grown-ups' gate) takes it too.
#include <cstdint>

#include "engine/core/Context.h"

namespace engine {
class Engine;
}

namespace game {

class BackKey {
 public:
  /// The back key went down in this frame and no one has taken this press: it is now taken.
  static bool takeDown(engine::Engine& engine);
  /// The back key is held (or just went down) and this press has not been taken.
  [[nodiscard]] static bool pressFree(engine::Engine& engine);
  /// Takes the press being held, whatever it did (an exit popup that opens on it).
  static void take(engine::Engine& engine);
  /// A card lies over every panel (the grown-ups' gate): the back key is its alone while it is up, so the
  /// panels under it neither close nor open on a press meant for the card.
  static void setCardAbove(engine::Context& c, bool up) { c.session<Session>().cardAbove = up; }
  /// takeDown for that card.
  static bool takeDownAbove(engine::Engine& engine);

 private:
  static void forgetReleased(engine::Engine& engine);
  /// What BackKey keeps for the whole session (one per engine: see Context::session).
  struct Session {
    bool taken = false;
    bool cardAbove = false;
    uint64_t pressFrame = ~uint64_t{0};  // the frame the current press went down in
  };
  static Session& state(engine::Context& c) { return c.session<Session>(); }
};

}  // namespace game
