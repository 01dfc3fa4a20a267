#pragma once
// The drag handle of the washing bowl and of the lettuce leaves. Shaking the bowl left and right
// (moving steps of the movement detector) washes the lettuce; a leaf dragged over the drop area that
// currently takes it (tray for fresh leaves, dustbin for bad ones) is taken over by the scene.
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/minigames/drag_handle/MiniGameDrag.h"
#include "game/shell/HintFor.h"

namespace game {

class WashingLettuce;

class WashingDrag : public MiniGameDrag, public HintFor::Gesture {
 public:
  /// A finger on the item drags it (unless the scene has switched the item off).
  [[nodiscard]] const char* gestureOn(const engine::SceneObject& target) const override {
    return &target == &object() && !dragOff ? "drag" : nullptr;
  }

  // The bowl slides along the sink only.
  static constexpr float kBowlMinX = -2.23f, kBowlMaxX = 2.44f, kBowlY = -1.53f;
  // Drop areas, tested on the dragged leaf's world position with strict bounds.
  static constexpr float kTrayMinX = 3.35f, kTrayMaxX = 5.22f, kTrayMinY = -1.8f, kTrayMaxY = 0.23f;
  static constexpr float kBinMinX = -6.34f, kBinMaxX = -4.15f, kBinMinY = -3.84f, kBinMaxY = -2.43f;
  static constexpr int kHeldSortingOrder = 25;
  static constexpr int kBinHeldOrder = 25, kBinFrontHeldOrder = 26;
  static constexpr int kBinOrder = 16, kBinFrontOrder = 17;
  // Washing time each moving step adds, per second of physics step.
  static constexpr float kWashRate = 5;

  engine::Ref<WashingLettuce> washingLettuce;

 private:
  int SortingOrder = 0;  // the sprite's order before it was picked up

 public:
  float BowlTimer = 0;  // washing time accumulated by shaking
  bool T = false;       // GameManager.TrayController when the handle started; not read afterwards
  bool D = false;       // GameManager.DustbinController when the handle started; not read afterwards

  static void describe(engine::TypeBuilder<WashingDrag>& t);

  [[nodiscard]] static bool isFreshLeaf(std::string_view name);
  [[nodiscard]] static bool isBadLeaf(std::string_view name);
  /// The stain's opacity for a washing count, or a negative value where it keeps the one it has.
  [[nodiscard]] static float stainOpacityFor(int count);

 protected:
  void findController() override;
  void downReactions() override;
  [[nodiscard]] engine::Vec3 dragPosition(engine::Vec3 pointer) override;
  void afterMovementDetector() override;
  void dragReactions() override;
  void upReactions() override;
  void homeReactions() override;

 private:
  [[nodiscard]] bool isBowl() const;
  void shakeStep();
  void dropOnTray();
  void dropInDustbin();
  void setDustbinOrders(int body, int front);
  void pauseOwnAnimation(bool paused);
};

}  // namespace game
