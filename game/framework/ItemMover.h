#pragma once
// The drag engine of a pretend-play room. It listens to MainScript's touch events, lifts the top-most
// draggable item under the finger into "Drag_Layer", moves it with the finger inside the room's stops
// (scaling it by its height when the room asks for it), and 0.05 s after the release hands it to the
// item's own drop handling (Interactable::InteractedWith).
//
// Its static fields are the framework's shared drag state. `stop` is the drag lock: while it is set a
// press lifts nothing. ItemMover sets it at each pick-up and never clears it itself: the drop handling
// clears it once the item is at rest, and props that own a touch (containers, the character panel) set it
// for that touch and clear it when the touch ends.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class ItemMover : public engine::Component {
 public:
  static constexpr float kPickRadius = 0.1f;
  static constexpr float kReleaseDelay = 0.05f;  // seconds between the release and the drop handling
  static constexpr const char* kDragLayer = "Drag_Layer";

  static engine::Ref<ItemMover> instance;
  static engine::Ref<engine::SceneObject> selectedItem;  // the item being dragged
  static engine::Vec3 previousPosition;                  // where it was when it was lifted
  static bool stop;                                      // the drag lock

  engine::Ref<engine::SceneObject> leftStop, rightStop;              // their world x bound a dragged item
  std::vector<std::string> interactableLayer{"InteractableObject"};  // object layers searched at a press
  bool isScalingEffectUse = true;
  float TopYLimit = 0;
  float BottomYLimit = -2;  // divisor of the height scaling; 0 turns the scaling off
  float minScaling = 0.4f;
  float maxScaling = 1;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void start() override;

  void OnTouchBegin(engine::Vec3 screenPosition);
  void OnTouchMoved();
  void OnTouchEnded();
  /// Applies the height scaling to `target` (nothing unless isScalingEffectUse).
  void ChangeMyScaleAccordingToWorld(engine::SceneObject& target) const;

  /// The world point of the last press that passed the input checks.
  [[nodiscard]] engine::Vec3 pressLocation() const { return location; }

  static void describe(engine::TypeBuilder<ItemMover>& t);

 private:
  engine::Task releaseSequence(engine::Ref<engine::SceneObject> released);  // the release sequence
  [[nodiscard]] uint32_t layerMask() const;

  engine::Vec3 location;
  engine::Vec3 offset;
  engine::Vec3 curScreenPoint, curPosition;
  float screenMaxHeight = 0;
  int beginId_ = 0, movedId_ = 0, endedId_ = 0;
  mutable uint32_t mask_ = 0;
  mutable bool maskKnown_ = false;
};

}  // namespace game
