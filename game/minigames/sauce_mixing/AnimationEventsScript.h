#pragma once
// On the sauce-mixing spoon: its pouring clip "SpoonMaterialAnimation" ends with an event that calls
// EnabledragInAnimationEvent, which puts the spoon back where its drag starts and gives it a fresh
// handle for the next scoop.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class AnimationEventsScript : public engine::Component {
 public:
  void EnabledragInAnimationEvent();

  static void describe(engine::TypeBuilder<AnimationEventsScript>& t);
};

}  // namespace game
