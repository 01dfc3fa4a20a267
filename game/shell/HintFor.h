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
// `kind` says what the hint asks for, and so what its picture must show: "press" (the default, above: a tap),
// "drag" (a finger put down on the target and moved), "hold" (a finger put down and kept there), or "drop",
// a place to bring something to (the spot lies on the target; nothing is pressed). For a press, a drag or a
// hold the check also asks the thing that hears the finger what it makes of it (a button or a tap binding
// takes a tap, a drag handle a drag, a scene reading the finger itself says so through `Gesture`), and a
// hint whose gesture differs from that fails: a child copies the move the hand shows. `sceneReads` marks a
// target whose picture the scene reads the finger over itself, with no collider (the spot lies on the
// picture and the interface does not take the press there).
//
// With `again` set, the hint also decides when it is seen: it shows its gesture (its animation from the
// start) for `showSeconds`, hides while a finger is down, and comes back `again` seconds after the last
// touch, for as long as the scene keeps the hint object on. It never starts while a popup or a full-screen
// advertisement (a "dimmer" backdrop) or the interface lock covers the screen, and starts as soon as it
// goes.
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
  /// A piece of the game that hears a finger on an object itself (a drag handle, a scene that reads the
  /// pointer over a picture) says which gesture it takes there.
  class Gesture {
   public:
    virtual ~Gesture() = default;
    /// "press", "drag" or "hold" when a finger going down on `target` now starts that gesture here;
    /// nullptr when this piece does not hear a finger on it (now).
    [[nodiscard]] virtual const char* gestureOn(const engine::SceneObject& target) const = 0;
  };

  std::vector<engine::Ref<engine::SceneObject>>
      targets;                 // what it asks the child to press (or bring things to)
  std::string kind = "press";  // "press", "drag", "hold" or "drop"
  /// Optional, one per entry of `targets`: the gesture asked for on that target, for a hint the game moves
  /// between things taken in different ways (and plays the matching animation for); else `kind` for all.
  std::vector<std::string> kinds;
  bool sceneReads = false;  // the scene reads the finger over the target's picture itself
  /// Optional: the point of the hint that shows the place, such as an arrow's tip. Without it an
  /// interface hint points with its picture's pivot (a hand's fingertip) and a scene hint with its position.
  engine::Ref<engine::SceneObject> spotAt;
  float again = 0;        // seconds after the last touch when the hint shows again; 0: the scene shows it
  float showSeconds = 3;  // seconds one showing lasts when `again` is set

  /// What HintFor keeps for the whole session (one per engine: see Context::session).
  struct Session {
    /// Switched on by tests; off in the game, where the hints only show.
    bool checking = false;
    /// One line per hint that pointed at something a press does not reach (first time it happened).
    std::vector<std::string> failures;
  };
  static bool& checking(engine::Context& c) { return c.session<Session>().checking; }
  static std::vector<std::string>& failures(engine::Context& c) { return c.session<Session>().failures; }

  void update() override;
  void lateUpdate() override;
  void onDisable() override;

  /// Whether the hint's picture is on the screen now (its object shown, and not resting between showings).
  [[nodiscard]] bool seen() const;

  /// Where a child would press: screen pixels.
  [[nodiscard]] engine::Vec2 spot() const;
  /// Whether a press at the spot reaches a target it lies on; otherwise `found` says what happens instead.
  [[nodiscard]] bool reaches(std::string& found) const;
  /// The gesture a finger going down on `o` starts now ("press", "drag", "hold"), or empty for none.
  [[nodiscard]] std::string gestureTakenBy(const engine::SceneObject& o) const;
  /// The first of its targets its spot lies on now (see `reaches`), or nullptr.
  [[nodiscard]] const engine::SceneObject* targetAtSpot() const;
  /// The gesture the hint asks for on the target `o` lies in (see `kinds`).
  [[nodiscard]] const std::string& kindFor(const engine::SceneObject& o) const;

  static void describe(engine::TypeBuilder<HintFor>& t);

 private:
  [[nodiscard]] std::vector<const engine::SceneObject*> targetsUnder(engine::Vec2 spot) const;
  [[nodiscard]] bool underPopup() const;
  [[nodiscard]] bool covered() const;
  void showPictures(bool on);
  bool reported_ = false;
  bool resting_ = false;  // `again`: the pictures are off between two showings
  bool started_ = false;  // `again`: the first showing has begun since the object was shown
  float restFor_ = 0;     // seconds resting since the last touch
  float shownFor_ = 0;    // seconds into the current showing
  std::vector<engine::Ref<engine::Component>> hidden_;  // the pictures this hint switched off
  int missedFrames_ = 0;  // frames in a row the hint has pointed at nothing pressable
};

}  // namespace game
