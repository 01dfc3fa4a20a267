/*
 * Fits the strip to the camera at the moment it is enabled; later camera changes are not followed
 * until it is enabled again.
 */
#include "game/services/ScaleIcons.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"

namespace game {

void ScaleIcons::onEnable() {
  const engine::Camera& camera = engine().camera();
  // A half-height of 5 gives a scale of 900.
  const float s = kScalePerHalfHeight * camera.halfHeight();
  transform().setLocalScale({s, s, 1});
  const engine::Vec3 at = transform().position();
  const float left = camera.screenToWorld({0, 0}).x;
  transform().setPosition({left, at.y, at.z});
}

}  // namespace game
