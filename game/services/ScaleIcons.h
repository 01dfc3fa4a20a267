#pragma once
// Sizes an icon strip drawn in the world (not on a canvas) to the camera and puts it at the screen's left
// edge: its local scale becomes 180 × the camera's half-height and its world x that of the screen's
// bottom-left corner; y and depth stay.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class ScaleIcons : public engine::Component {
 public:
  static constexpr float kScalePerHalfHeight = 180;

  void onEnable() override;

  static void describe(engine::TypeBuilder<ScaleIcons>& t) {}
};

}  // namespace game
