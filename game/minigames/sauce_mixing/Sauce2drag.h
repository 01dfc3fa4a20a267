#pragma once
// The sauce-mixing drag handle: Sauce2 gives one to the thing that may be dragged next, and the thing's
// name decides what it does. A cream bowl carried into the pour zone pours at once; the beater beats on
// the movement detector's moving steps (held still, the beating and its sound pause); the spoon takes a
// scoop in the bowl zone and pours it in the bottle zone.
#include <string_view>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/minigames/drag_handle/MiniGameDrag.h"
#include "game/shell/HintFor.h"

namespace game {

class Sauce2;

class Sauce2drag : public MiniGameDrag, public HintFor::Gesture {
 public:
  /// A finger on the item drags it (unless the scene has switched the item off).
  [[nodiscard]] const char* gestureOn(const engine::SceneObject& target) const override {
    return &target == &object() && !dragOff ? "drag" : nullptr;
  }

  // The beater's clamp (local units).
  static constexpr float kBeaterMinX = -0.44f, kBeaterMaxX = 2.94f, kBeaterMinY = -0.13f, kBeaterMaxY = 1.02f;
  // Where a carried cream bowl pours (world units, open bounds).
  static constexpr float kPourMinX = -1.53f, kPourMaxX = 3.76f, kPourMinY = -1.56f, kPourMaxY = 2.57f;
  // Where the spoon takes a scoop, and where it pours it (world units, open bounds). The pour zone takes in
  // the bottle's neck and shoulders as drawn (the bottle stands at 3.72, -0.9, its mouth near y 1.6), not
  // only the air above it.
  static constexpr float kScoopMinX = -4.27f, kScoopMaxX = 0.14f, kScoopMinY = -1.7f, kScoopMaxY = -0.13f;
  static constexpr float kBottleMinX = 2.63f, kBottleMaxX = 4.72f, kBottleMinY = 0.3f, kBottleMaxY = 3.61f;
  static constexpr float kBeatRate = 5;  // beating steps per second of fixed time, on moving steps
  static constexpr int kBeaten = 10;

  engine::Ref<Sauce2> sauce2;
  float Timer = 0;            // beating time; Sauce2.TimerCounter is its whole part
  bool SauceApplied = false;  // the spoon carries a scoop

  /// The cream bowl's index for a handle name, or -1.
  [[nodiscard]] static int bowlIndex(std::string_view name);
  [[nodiscard]] static bool inPourZone(engine::Vec3 world);
  [[nodiscard]] static bool inScoopZone(engine::Vec3 world);
  [[nodiscard]] static bool inBottleZone(engine::Vec3 world);
  /// The opacities of the mixed sauce and of each cream at a beating count, or {-1, -1} between steps.
  [[nodiscard]] static std::pair<float, float> mixOpacitiesFor(int count);

  void RemoveCircleAnimation();

  static void describe(engine::TypeBuilder<Sauce2drag>& t);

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
  // A bowl let go this far (world units) or more from its place has been carried, not only touched.
  double lastMoved_ = -1;  // clock time of the beater's last moving step
  bool mixing_ = false;    // the mixing loop is on for this beater
  [[nodiscard]] bool isBeater() const;
  [[nodiscard]] bool isSpoon() const;
  void spoonStep();
  void beatStep();
  void pourCream(int bowl);
};

}  // namespace game
