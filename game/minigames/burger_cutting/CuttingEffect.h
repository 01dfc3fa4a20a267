#pragma once
// Keeps a flying burger spinning: one turn to `burgerDirection` each second, over and over.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class CuttingEffect : public engine::Component {
 public:
  static constexpr float kTurnSeconds = 1;

  float burgerDirection = 0;  // degrees: the target angle of one spin (beyond 360 for several turns)

  void awake() override;

  static void describe(engine::TypeBuilder<CuttingEffect>& t);
};

}  // namespace game
