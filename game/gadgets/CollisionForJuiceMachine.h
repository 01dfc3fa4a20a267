#pragma once
// The jug's spout: over a glass that is not full it tips the jug and pours, a little every physics step,
// until the glass is full or the jug empty; it tips back when the glass leaves it.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class JucierMachine;

class CollisionForJuiceMachine : public engine::Component {
 public:
  static constexpr const char* kGlassTag = "Glass";

  engine::Ref<JucierMachine> JM;

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

  static void describe(engine::TypeBuilder<CollisionForJuiceMachine>& t);
};

}  // namespace game
