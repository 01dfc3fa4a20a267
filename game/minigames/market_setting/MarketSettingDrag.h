#pragma once
// The drag handle of every item offered in the market's pop-up box and of every handle offered during the
// grill repair. An item is taken when, while it is dragged, it touches the outline that carries its own
// name; the right handle ("Handles1") is taken by the outline "DottedHandle". Anything else returns to
// where it started (a world position: the items are children of the box, which moves).
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/minigames/drag_handle/MiniGameDrag.h"
#include "game/shell/HintFor.h"

namespace engine {
class Collider;
}

namespace game {

class MarketSetting;

class MarketSettingDrag : public MiniGameDrag, public HintFor::Gesture {
 public:
  /// A finger on the item drags it (unless the scene has switched the item off).
  [[nodiscard]] const char* gestureOn(const engine::SceneObject& target) const override {
    return &target == &object() && !dragOff ? "drag" : nullptr;
  }

  static constexpr int kHeldSortingOrder = 25;
  // "Cheese2" is drawn by its child: raised above it while held, and put back at fixed orders.
  static constexpr int kCheeseChildHeldOrder = 26, kCheeseOrder = 5, kCheeseChildOrder = 6;

  /// The destination hint for a held item: its local position and clip. Unknown names give nullptr.
  struct Destination {
    const char* name;
    engine::Vec3 at;
    const char* clip;
  };
  [[nodiscard]] static const Destination* destinationFor(std::string_view itemName);

  engine::Ref<MarketSetting> marketSetting;
  bool RepeatDetector = false;  // no operation reads it
  engine::Vec3 newpos;          // no operation reads it

  void onTriggerEnter(engine::Collider& other) override;

  static void describe(engine::TypeBuilder<MarketSettingDrag>& t);

 protected:
  [[nodiscard]] bool keepsWorldPosition() const override { return true; }
  void findController() override;
  void downReactions() override;
  [[nodiscard]] bool onAnotherOutline() const;
  void upReactions() override;

 private:
  void EnableAnimation();
  void RepeatIndication();
  void EnableNextItemIndication();
  void placeOnOutline(engine::SceneObject& outline);
  void fitHandle();
  void restoreSortingOrder();
  [[nodiscard]] bool isCheese2() const;

  int SortingOrder = 0;  // the sprite's order before the press (not kept for "Cheese2")
};

}  // namespace game
