#pragma once
// The drag-handle skeleton shared by the mini-games' tools and ingredients: the item follows the pointer
// while it is held down on the item's own collider and glides back to where it started when released
// (with a soft sound when it was carried away), unless the game took it over on release.
// Each mini-game's handle derives from this and fills in the hooks; the skeleton owns the gate
// (GameManager.ForUI, dragOff), the offset, the movement detector and the events.
//
// Movement detector: a reference position is taken on the first drag frame after a detected movement and
// compared on the next; so a continuously moving item is seen as moving on every second frame, and an
// item held still is seen as still on every frame after the first.
#include <functional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/time/Tween.h"

namespace game {

/// An event without arguments that others subscribe to with add/remove.
class DragEvent {
 public:
  int add(std::function<void()> fn) {
    handlers_.emplace_back(++nextId_, std::move(fn));
    return nextId_;
  }
  void remove(int id) {
    std::erase_if(handlers_, [id](auto& h) { return h.first == id; });
  }
  [[nodiscard]] bool empty() const { return handlers_.empty(); }
  void raise() const {
    auto copy = handlers_;
    for (auto& h : copy) h.second();
  }

 private:
  std::vector<std::pair<int, std::function<void()>>> handlers_;
  int nextId_ = 0;
};

class MiniGameDrag : public engine::Component {
 public:
  engine::Vec3 screenPoint;  // depth used for the pointer's world point; never assigned, so always 0
  engine::Vec3 offset;       // item position minus the pointer's world point, taken on pointer down
  DragEvent ActionDownEvent, ActionMoveEvent, ActionUpEvent;
  bool dragOff = false;  // set in the scene: the item cannot be dragged
  engine::Vec3 startPosition;
  engine::Vec3 PreviousPosition;
  engine::AudioClipRef glideBackSound;  // the scene may set it; "miniGlideBack" otherwise
  engine::AudioClipRef refusedSound;    // the scene may set it; "miniUhOh" otherwise

  static constexpr float kGlideSeconds = 0.2f;
  /// Carried at least this far (world units) before the release, the way home is heard as well as seen.
  static constexpr float kCarriedAway = 0.3f;
  static constexpr float kWiggleDegrees = 9;
  static constexpr float kWiggleSeconds = 0.08f;  // each swing

  void start() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  void onDisable() override;

  /// Held by a finger and free to move now (the pointer went down on it and has not lifted).
  [[nodiscard]] bool carried() const { return carried_ && !gateClosed(); }

  [[nodiscard]] int movementFlag1() const { return flag1; }
  [[nodiscard]] int movementFlag2() const { return flag2; }

  static void describe(engine::TypeBuilder<MiniGameDrag>& t);

 protected:
  // Hooks for each mini-game's handle, in the order they run.

  /// True for handles that keep and restore the world position rather than the local one.
  [[nodiscard]] virtual bool keepsWorldPosition() const { return false; }
  /// Finds the mini-game's controller when the handle's scene starts (or when it is added).
  virtual void findController() {}
  /// Pointer down, before the offset is taken: sounds, hints, sorting order.
  virtual void downReactions() {}
  /// Where the item goes for pointer world point `pointer` (depth already 0). Default: pointer + offset,
  /// depth 0. Members clamp here.
  [[nodiscard]] virtual engine::Vec3 dragPosition(engine::Vec3 pointer);
  /// After the position is set and the movement detector has run (BurgerCutting clamps here).
  virtual void afterMovementDetector() {}
  /// Position checks and reactions on each drag frame (the item reached a target area, ...).
  virtual void dragReactions() {}
  /// Pointer up, before the item goes back: restore sorting, hide hints.
  virtual void upReactions() {}
  /// The item is home again after a release: at once when nothing glides, else once the glide ends (a
  /// carried item keeps its lifted depth on the way, so it is not drawn behind what it passes).
  virtual void homeReactions() {}

  /// The movement detector's state: the member's once-per-step action runs when this is true, and must
  /// then call markStepHandled().
  [[nodiscard]] bool movedThisStep() const { return flag2 == 0; }
  void markStepHandled() { flag2 = 1; }

  /// From upReactions: the item was let go on a place that is not its own (a wrong choice, not a miss).
  /// It answers with an "uh-oh" instead of the glide's sound and shakes its head once it is home.
  void refuseDrop() { refused_ = true; }
  [[nodiscard]] bool dropRefused() const { return refused_; }

  /// The world point (at depth screenPoint.z, 0) of the finger this handle's pointer handler was sent for.
  [[nodiscard]] engine::Vec3 pointerWorld() const;
  [[nodiscard]] bool gateClosed() const;

  int flag1 = 0;  // 1 while PreviousPosition holds a reference
  int flag2 = 0;  // 1 once the once-per-step action has run since the last detected movement

 private:
  void runMovementDetector();
  void glideHome(engine::Vec3 released);
  void shakeHead();

  engine::Tween glide_;
  bool refused_ = false;
  bool carried_ = false;
  engine::Vec3 restAngles_;  // the head shake ends here, however often it is interrupted
};

}  // namespace game
