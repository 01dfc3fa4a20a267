#pragma once
// The shared celebration (templates/Celebration.json) plays its burst and its cheer each time it is shown,
// so showing it again means hiding it first. A room without one placed there simply has none.
#include "engine/core/SceneObject.h"

namespace game::gadgets {

inline void showCelebration(engine::SceneObject* celebration) {
  if (!celebration) return;
  celebration->setActive(false);
  celebration->setActive(true);
}

}  // namespace game::gadgets
