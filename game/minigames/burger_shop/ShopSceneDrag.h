#pragma once
// The burger shop's drag handle: the ingredients, the cooked bun, the patty and the finished plate. Added
// at run time when a step arms its object, so its start position is taken then. The object's centre sits
// under the finger while it is held (no offset); what a press and a release mean depends on which handle
// it is, found by its name among the shop's handle slots.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/minigames/drag_handle/MiniGameDrag.h"
#include "game/shell/HintFor.h"

namespace game {

class ShopScene;

class ShopSceneDrag : public MiniGameDrag, public HintFor::Gesture {
 public:
  /// A finger on the item drags it (unless the scene has switched the item off).
  [[nodiscard]] const char* gestureOn(const engine::SceneObject& target) const override {
    return &target == &object() && !dragOff ? "drag" : nullptr;
  }

  engine::Ref<ShopScene> shopScene;

  void onPointerUp() override;

  static void describe(engine::TypeBuilder<ShopSceneDrag>& t);

 protected:
  void findController() override;
  void downReactions() override;
  [[nodiscard]] engine::Vec3 dragPosition(engine::Vec3 pointer) override;
  void upReactions() override;

 private:
  /// The handle slot with this object's name, or -1.
  [[nodiscard]] int slotIndex() const;
};

}  // namespace game
