#pragma once
// The bubble machine: its bubbles take the colour of the coloured toy that touches it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"

namespace game {

class ForBubbleMachine : public engine::Component {
 public:
  engine::Ref<engine::ParticleEffect> myBubbles;
  engine::Color BlueColor, RedColor, PurpleColor, GreenColor;
  /// The tag of the toy whose colour the bubbles have now (empty before the first): what a playthrough
  /// can read, colours being no script value.
  std::string colouredBy;

  void onTriggerEnter(engine::Collider& other) override;

  static void describe(engine::TypeBuilder<ForBubbleMachine>& t);
};

}  // namespace game
