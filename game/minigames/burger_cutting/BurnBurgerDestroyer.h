#pragma once
// A trigger below the play area: whatever falls into it leaves the game.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class BurgerCutting;

class BurnBurgerDestroyer : public engine::Component {
 public:
  engine::Ref<BurgerCutting> burgercutting;

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;

  static void describe(engine::TypeBuilder<BurnBurgerDestroyer>& t);
};

}  // namespace game
