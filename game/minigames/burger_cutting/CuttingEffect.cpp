/*
 * Starts one endless rotation tween when the object awakes; with burgerDirection 720 each second
 * holds two turns, and only whole turns restart without a jump.
 */
#include "game/minigames/burger_cutting/CuttingEffect.h"

#include "engine/core/SceneObject.h"
#include "engine/time/Tween.h"

namespace game {

void CuttingEffect::awake() {
  engine::tween::rotate(object(), {0, 0, burgerDirection}, kTurnSeconds)
      .ease(engine::Ease::Linear)
      .rotateMode(engine::RotateMode::Beyond360)
      .loops(-1, engine::LoopType::Restart);
}

void CuttingEffect::describe(engine::TypeBuilder<CuttingEffect>& t) {
  t.field("burgerDirection", &CuttingEffect::burgerDirection);
}

}  // namespace game
