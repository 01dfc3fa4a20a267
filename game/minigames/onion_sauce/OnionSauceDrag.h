#pragma once
// The onion-sauce drag handle, on the butter bowl, the onion bowl and the spoon in turn. A bowl carried
// into the region above the pan pours at once; the spoon fries the onions while it moves over the pan.
// The frying count only grows on the movement detector's moving steps: a spoon held still pauses the
// sauce's turning and the stirring sound.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/minigames/drag_handle/MiniGameDrag.h"
#include "game/shell/HintFor.h"

namespace game {

class OnionSauce;

class OnionSauceDrag : public MiniGameDrag, public HintFor::Gesture {
 public:
  /// A finger on the item drags it (unless the scene has switched the item off).
  [[nodiscard]] const char* gestureOn(const engine::SceneObject& target) const override {
    return &target == &object() && !dragOff ? "drag" : nullptr;
  }

  // The spoon's clamp (world units).
  static constexpr float kSpoonMinX = -0.8f, kSpoonMaxX = 1.63f, kSpoonMinY = -0.45f, kSpoonMaxY = 1.94f;
  // Over the pan: the only place where stirring fries (world units, open bounds).
  static constexpr float kStirMinX = -1.65f, kStirMaxX = 1.76f, kStirMinY = -1.35f, kStirMaxY = 0.29f;
  static constexpr float kFryRate = 5;  // frying steps per second of fixed time, on moving steps

  engine::Ref<OnionSauce> onionSauce;
  float Timer = 0;  // the spoon's frying timer; TimerCounter is its whole part

  [[nodiscard]] static bool overPan(engine::Vec3 world);

  static void describe(engine::TypeBuilder<OnionSauceDrag>& t);

 protected:
  void findController() override;
  void downReactions() override;
  [[nodiscard]] engine::Vec3 dragPosition(engine::Vec3 pointer) override;
  void dragReactions() override;
  void upReactions() override;

 private:
  // The movement detector sees a tool that keeps moving as standing still on every other frame; the
  // mixing loop (and the turning sauce) only stops once the tool has not moved for this long, so a
  // stirring plays the loop on instead of starting it again every other frame.
  static constexpr double kStoppedAfter = 0.1;
  // The pan's highlight: this faint with the bowl this far (world units) or more from the pour zone.
  // A bowl let go this far (world units) or more from its place has been carried, not only touched.
  double lastMoved_ = -1;  // clock time of the spoon's last moving step
  bool mixing_ = false;    // the mixing loop is on for this spoon
  enum class Item { ButterBowl, OnionBowl, Spoon, Other };
  [[nodiscard]] Item item() const;
  /// Sorting orders of a bowl, its group child's children and its single sprite child.
  void setBowlDepth(bool lifted);
  void stirStep();
  void fry();
};

}  // namespace game
