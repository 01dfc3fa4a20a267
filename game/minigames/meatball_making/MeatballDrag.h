#pragma once
// The meatball's drag handle, added by MeatballMaking once a meatball of the right size is released.
// While the meatball is held the size ring and both hints hide; reaching the tray area hands the
// meatball over to the controller, which puts it on the tray and removes this handle.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/minigames/drag_handle/MiniGameDrag.h"
#include "game/shell/HintFor.h"

namespace game {

class MeatballMaking;

class MeatballDrag : public MiniGameDrag, public HintFor::Gesture {
 public:
  /// A finger on the item drags it (unless the scene has switched the item off).
  [[nodiscard]] const char* gestureOn(const engine::SceneObject& target) const override {
    return &target == &object() && !dragOff ? "drag" : nullptr;
  }

  // The tray area (world units, open bounds) in which a dragged meatball is placed.
  static constexpr float kTrayMinX = -5.57f, kTrayMaxX = 0.99f, kTrayMinY = -3.5f, kTrayMaxY = -0.82f;
  // The clamp kept for an item named "Bowl" (world units): x between these, y fixed.
  static constexpr float kBowlMinX = -2.23f, kBowlMaxX = 2.44f, kBowlY = -1.53f;
  static constexpr int kHeldSortingOrder = 25;

  int SortingOrder = 0;  // the sprite's order before it was picked up
  engine::Ref<MeatballMaking> meatballMaking;

  [[nodiscard]] static bool inTrayArea(engine::Vec3 world);

  static void describe(engine::TypeBuilder<MeatballDrag>& t);

 protected:
  void findController() override;
  void downReactions() override;
  [[nodiscard]] engine::Vec3 dragPosition(engine::Vec3 pointer) override;
  void dragReactions() override;
  void upReactions() override;

 private:
  [[nodiscard]] bool isMeatball() const;
  [[nodiscard]] bool isBowl() const;
};

}  // namespace game
