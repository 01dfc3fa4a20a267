#pragma once
// The knife's drag handle in burger cutting. It is added to the knife once the knife has slid in. While
// the knife is held its blade shows, and the blade's trigger is switched on only on the drag frames in
// which the knife has just moved, so a knife resting under a still finger never cuts.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/minigames/drag_handle/MiniGameDrag.h"
#include "game/shell/HintFor.h"

namespace game {

class BurgerCutting;

class BurgerCuttingDrag : public MiniGameDrag, public HintFor::Gesture {
 public:
  /// A finger on the item drags it (unless the scene has switched the item off).
  [[nodiscard]] const char* gestureOn(const engine::SceneObject& target) const override {
    return &target == &object() && !dragOff ? "drag" : nullptr;
  }

  // The knife's clamp box, world units.
  static constexpr float kMinX = -4.68f, kMaxX = 5.28f, kMinY = -3.43f, kMaxY = 1.71f;
  static constexpr int kHeldSortingOrder = 25;

  engine::Ref<BurgerCutting> burgerCutting;
  engine::Vec3 newpos;  // kept for the content contract; the logic does not use it
  float speed = 0;      // kept for the content contract; the logic does not use it

 private:
  int SortingOrder = 0;  // the sprite's order before it was picked up

 public:
  static void describe(engine::TypeBuilder<BurgerCuttingDrag>& t);

 protected:
  void findController() override;
  void downReactions() override;
  void afterMovementDetector() override;
  void upReactions() override;

 private:
  [[nodiscard]] bool isKnife() const;
  void setBladeCutting(bool on);
  void pauseOwnAnimation(bool paused);
};

}  // namespace game
