#pragma once
// A finished action in the kitchen (juice made, a dish baked, toast popped) shows the room's instance of the
// shared celebration: it bursts and cheers each time it is shown, so showing it again restarts it.
#include "engine/core/SceneObject.h"

namespace game::gadgets {

inline void celebrate(engine::SceneObject* celebration) {
  if (!celebration) return;
  celebration->setActive(false);
  celebration->setActive(true);
}

}  // namespace game::gadgets
