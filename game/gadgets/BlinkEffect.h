#pragma once
// A sprite that blinks on and off at random intervals of up to 1 s (stars of a night light, a picture).
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class BlinkEffect : public engine::Component {
 public:
  // A sequence starts when enabled and again at the scene start; they end with the object.
  void onEnable() override;
  void start() override;

  static void describe(engine::TypeBuilder<BlinkEffect>&) {}

 private:
  engine::Task blink();
};

}  // namespace game
