#pragma once
// The drag engine of a pretend-play room. It listens to MainScript's touch events, lifts the draggable
// item drawn on top under the finger (PointerRouter::pick) into "Drag_Layer", moves it with the finger inside
// the room's stops (scaling it by its height when the room asks for it), and 0.05 s after the release hands
// it to the item's own drop handling (Interactable::InteractedWith).
//
// The drag lock (`stop`, read-only: while it is set a press lifts nothing) is no flag anyone sets or
// clears. It holds while an item is held, while a dropped item settles, and while the press's finger
// belongs to a prop that took it (PointerRouter::claim):
// - the drag is a hold on its finger (PointerRouter::Hold): it ends when the finger lifts or is cancelled,
//   or with the scene;
// - the release hands the lock to the drop as a settling token: the drop handling keeps a copy
//   (keepRest()) in the tween that brings the item to rest, and the lock ends when the last copy goes,
//   that is when the tween completes or dies, and at once when the drop handling keeps none. A snap onto
//   a point locks until it arrives even when nothing else did (untilRest());
// - a claim ends with its finger.
// A thing resting inside one of the containers listed in panOverContainers (a dress hanging in the
// wardrobe) is lifted only once the gesture says so: a finger that sets off sideways pans the room over it,
// one that pulls it down or up out of its place, or rests on it for a moment, lifts it. A tap on it leaves
// it where it hangs. With the list empty (the default) every press lifts at once.
//
// A container's pointer-up ends the drag's part of the lock early (endDragLock(), as containers always
// did): the drop that follows then locks only while it snaps.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/PointerRouter.h"

namespace game {

class ItemMover;

/// The drag lock as scripts read it (`ItemMover.stop`): true while the mover is busy. Content cannot set it.
struct DragLockFlag {
  const ItemMover* mover = nullptr;
};

class ItemMover : public engine::Component {
 public:
  /// Kept by what brings a dropped item to rest; the drag lock holds while any copy lives.
  using Settling = std::shared_ptr<const void>;

  static constexpr float kPickRadius = 0.1f;
  static constexpr float kReleaseDelay = 0.05f;  // seconds between the release and the drop handling
  static constexpr const char* kDragLayer = "Drag_Layer";
  /// Of the screen's height: how far a finger on a thing in a container travels before its gesture counts.
  static constexpr float kGestureSlop = 0.03f;
  /// A finger resting this long on a thing in a container lifts it.
  static constexpr float kHoldToLift = 0.35f;

  /// What ItemMover keeps for the whole session (one per engine: see Context::session).
  struct Session {
    engine::Ref<ItemMover> instance;                // the one created last
    engine::Ref<engine::SceneObject> selectedItem;  // the item being dragged
    engine::Vec3 previousPosition;                  // where it was when it was lifted
  };
  static engine::Ref<ItemMover>& instance(engine::Context& c) { return c.session<Session>().instance; }
  static engine::Ref<engine::SceneObject>& selectedItem(engine::Context& c) {
    return c.session<Session>().selectedItem;
  }
  static engine::Vec3& previousPosition(engine::Context& c) { return c.session<Session>().previousPosition; }
  DragLockFlag stop{this};  // the drag lock, read-only (see above)

  engine::Ref<engine::SceneObject> leftStop, rightStop;              // their world x bound a dragged item
  std::vector<std::string> interactableLayer{"InteractableObject"};  // object layers searched at a press
  std::vector<engine::Ref<engine::SceneObject>> panOverContainers;   // a pan may start on what rests inside
  bool isScalingEffectUse = true;
  float TopYLimit = 0;
  float BottomYLimit = -2;  // divisor of the height scaling; 0 turns the scaling off
  float minScaling = 0.4f;
  float maxScaling = 1;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void start() override;
  void update() override;

  /// Lifts the item on top under the press, unless the mover is busy or the finger is taken. The touch
  /// events call it for the presses the mover owns; a generator that hands a fresh item to the finger
  /// calls it directly.
  void OnTouchBegin(const engine::PointerEvent& press);
  void OnTouchMoved(const engine::PointerEvent& finger);
  void OnTouchEnded();
  /// Hands `item` to the finger of `finger` as if it had been lifted (a prop that gives an item to the
  /// hand): it follows the finger and is dropped when that finger lifts.
  void takeOver(engine::SceneObject& item, const engine::PointerEvent& finger);
  /// Takes `item` out of the finger without a drop (a prop that uses it up, food eaten whole): the finger
  /// holds nothing any more, the item's touch ends (EndAction) and what it shows while held is hidden. Its
  /// drop handling does not run and the room may pan again once that finger lifts. False when `item` is
  /// not the one held (nothing changes then).
  bool takeFromFinger(engine::SceneObject& item);
  /// True while an item is held, a dropped one settles, or the primary finger is taken by a prop.
  [[nodiscard]] bool busy() const;
  /// The settling token of the drop under way, or a new one when there is none: a snap keeps a copy in
  /// its tween, so the lock holds until it arrives.
  [[nodiscard]] static Settling untilRest();
  /// The settling token of the drop under way, or none: a fall or a slide keeps a copy in its tween, so
  /// the drop's lock lasts until it has come to rest.
  [[nodiscard]] static Settling keepRest();
  /// Ends the lock the drag holds from its lift to the rest of what it dropped (a settle under way no
  /// longer locks; a snap that starts later does).
  void endDragLock();
  /// Applies the height scaling to `target` (nothing unless isScalingEffectUse).
  void ChangeMyScaleAccordingToWorld(engine::SceneObject& target) const;

  /// The world point of the last press that passed the input checks.
  [[nodiscard]] engine::Vec3 pressLocation() const { return location; }

  static void describe(engine::TypeBuilder<ItemMover>& t);

 private:
  engine::Task releaseSequence(engine::Ref<engine::SceneObject> released);  // the release sequence
  [[nodiscard]] uint32_t layerMask() const;
  void press(const engine::PointerEvent& press, bool owned);
  /// Lifts `chosen` as the press under `press` does.
  void lift(class Interactable& chosen, const engine::PointerEvent& press);
  /// Whether a press on `item` waits for its gesture before lifting it.
  [[nodiscard]] bool waitsForGesture(const class Interactable& item) const;
  /// The gesture on a waiting thing: lifts it or lets the room pan.
  void followGesture(const engine::PointerEvent& finger);
  /// The draggable item drawn on top under the press, or nullptr.
  [[nodiscard]] class Interactable* itemAt(engine::Vec2 world) const;
  /// Whether the mover would lift something at this press (its press probe).
  [[nodiscard]] std::optional<long long> wouldLift(const engine::PointerEvent& press) const;

  engine::Vec3 location;
  engine::Vec3 offset;
  engine::Vec3 curScreenPoint, curPosition;
  float screenMaxHeight = 0;
  int beginId_ = 0, movedId_ = 0, endedId_ = 0, targetId_ = 0;
  engine::PointerRouter::Hold drag_;  // the finger that holds selectedItem
  // A press on a thing in a container, waiting for its gesture.
  engine::Ref<engine::SceneObject> waiting_;
  engine::PointerEvent waitingPress_;
  engine::PointerRouter::Hold waitingFinger_;
  float waitedFor_ = 0;
  bool releasing_ = false;  // the release sequence is under way
  bool dragLock_ = false;   // the drag's lock passes to its drop (endDragLock() clears it)
  std::weak_ptr<const void> settling_;
  mutable uint32_t mask_ = 0;
  mutable bool maskKnown_ = false;
};

}  // namespace game

template <>
struct engine::FieldCodec<game::DragLockFlag> : engine::FieldCodecBase<game::DragLockFlag> {
  [[noreturn]] static game::DragLockFlag read(const nlohmann::json& j, LoadContext&) {
    detail::wrongType(j, "nothing: the drag lock is read-only");
  }
  static FieldValue write(const game::DragLockFlag& f);
  static nlohmann::json schema() { return {{"readOnly", true}, {"type", "boolean"}}; }
};
