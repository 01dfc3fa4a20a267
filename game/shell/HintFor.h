#pragma once
// Marks a hint (a ring, a pointing hand, an arrow) with the objects it is for, so what a child sees can be
// checked against what a press does: a child presses where the hint is, and the press must reach the object
// the hint points at, not whatever else happens to be drawn on top there. Every hint in a scene carries one,
// on the hint object that shows and moves (its children are its picture).
//
// A hint that the game moves from one thing to the next lists them all in `targets`; at any moment it is for
// the ones its spot lies on (their collider, or their interface rectangle). The check runs only while
// `checking` is on (the hint test plays every playthrough script with it): each frame a hint is shown, no
// popup holds the screen (ForUI, or a backdrop of the "dimmer" picture that the hint is not part of) and no
// finger is down, a press at the hint's own spot (see `spotAt`) must go down on one of those: on its button
// for an interface hint, else on the top-most drawn collider there, and that target must take a press now (a
// working button; a drag handle or tap binding beside its picture and collider). A spot on none of its
// targets fails too.
//
// `kind` says what the hint asks for: "press" (the default, above); "area", a press the scene itself reads
// wherever the finger lands on the target's picture (the spot lies on it and the interface does not take
// the press there); "drop", a place to bring something to (the spot lies on the target; nothing is pressed).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class HintFor : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>>
      targets;                 // what it asks the child to press (or bring things to)
  std::string kind = "press";  // "press", "area" or "drop"
  /// Optional: the point of the hint that shows the place, such as an arrow's tip. Without it an
  /// interface hint points with its picture's pivot (a hand's fingertip) and a scene hint with its position.
  engine::Ref<engine::SceneObject> spotAt;

  /// What HintFor keeps for the whole session (one per engine: see Context::session).
  struct Session {
    /// Switched on by tests; off in the game, where the hints only show.
    bool checking = false;
    /// One line per hint that pointed at something a press does not reach (first time it happened).
    std::vector<std::string> failures;
  };
  static bool& checking(engine::Context& c) { return c.session<Session>().checking; }
  static std::vector<std::string>& failures(engine::Context& c) { return c.session<Session>().failures; }

  void lateUpdate() override;

  /// Where a child would press: screen pixels.
  [[nodiscard]] engine::Vec2 spot() const;
  /// Whether a press at the spot reaches a target it lies on; otherwise `found` says what happens instead.
  [[nodiscard]] bool reaches(std::string& found) const;

  static void describe(engine::TypeBuilder<HintFor>& t);

 private:
  [[nodiscard]] std::vector<const engine::SceneObject*> targetsUnder(engine::Vec2 spot) const;
  [[nodiscard]] bool underPopup() const;
  bool reported_ = false;
  int missedFrames_ = 0;  // frames in a row the hint has pointed at nothing pressable
};

}  // namespace game
