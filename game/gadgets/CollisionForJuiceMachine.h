#pragma once
// The jug's spout: over a glass that is not full it tips the jug and pours, a little every physics step,
// until the glass is full or the jug empty; it tips back when the glass leaves it. Glasses stand close on
// a counter: the spout can be over two at once, and the one slipping away must not stop the pour into the
// other, so only the last glass leaving tips the jug back.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class JuicerMachine;

class CollisionForJuiceMachine : public engine::Component {
 public:
  static constexpr const char* kGlassTag = "Glass";

  engine::Ref<JuicerMachine> JM;

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  /// The spout is put away when the jug is let go: whatever it was over, the pour ends.
  void onDisable() override;

  static void describe(engine::TypeBuilder<CollisionForJuiceMachine>& t);

 private:
  std::vector<engine::Ref<engine::Collider>> under_;  // the glasses' colliders under the spout
};

}  // namespace game
