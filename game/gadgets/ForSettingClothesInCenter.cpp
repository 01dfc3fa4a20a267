/*
 * Puts the first child back at the local origin in each update, undoing any offset.
 */
#include "game/gadgets/ForSettingClothesInCenter.h"

#include "engine/core/SceneObject.h"

namespace game {

void ForSettingClothesInCenter::update() {
  if (object().childCount() > 0) object().child(0).transform().setLocalPosition({0, 0, 0});
}

}  // namespace game
