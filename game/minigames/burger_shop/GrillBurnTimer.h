#pragma once
// Burning on the shop's grill, set in the scene content: a bun or a patty that is done and waits on the
// grill for the player starts to darken and smoke after `warnAfter` seconds and burns after `burnAfter`.
// A burnt bun is tagged "BurnBurger" (its press then brings out the dust bin); a burnt patty goes through
// the shop's BurnThepatty. Lifting, turning or tapping the food in time stops the clock and takes the
// darkening back, so food taken in time never burns.
//
// What counts as waiting: the bun while it lies on the grill cooked ("CookedBurgerbun"); the patty while
// it waits for a tap (its PattyBtnPress is there and enabled: after its first side, and after the cheese
// has melted). While the patty waits for its cheese it does not burn: the cheese is the live step then, and
// burning would leave two handles armed at once.
//
// Lives on the grill smoke; its "DarkSmoke" object is the bun's warning smoke. The patty's warning uses
// the patty's own spare children: 5 a dark scorch picture faded in over it, 6 its dark smoke.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/time/Tween.h"

namespace game {

class ShopScene;

class GrillBurnTimer : public engine::Component {
 public:
  float warnAfter = 8;   // seconds of waiting before the food starts to darken and smoke
  float burnAfter = 14;  // seconds of waiting before it burns
  engine::Color bunDarkColor{0.55f, 0.38f, 0.25f, 1};  // the bun halves' tint just before they burn
  engine::Ref<engine::SceneObject> DarkSmoke;          // the bun's warning smoke, hidden in the scene

  enum class Food { None, Bun, Patty };

  void start() override;
  void update() override;

  /// What lies on the grill done and waiting (or burnt and still there).
  [[nodiscard]] Food waitingFood() const;
  [[nodiscard]] float waited() const { return waited_; }

  static void describe(engine::TypeBuilder<GrillBurnTimer>& t);

 private:
  [[nodiscard]] bool burnt(Food food) const;
  void warn(Food food);
  void burn(Food food);
  /// Takes back the warning of the food that no longer waits.
  void undo(Food food);

  engine::Ref<ShopScene> shop_;
  Food tracked_ = Food::None;
  float waited_ = 0;
  bool warned_ = false;
  engine::Tween tints_[2];
  engine::Tween scorch_;
};

}  // namespace game
