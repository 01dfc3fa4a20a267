#pragma once
// The watering can's spout: a trigger that starts the pour when it comes over the mud patch, grows the
// flower while the water falls on it, and stops the pour when it leaves.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class WaterCan;

class CollisionForWater : public engine::Component {
 public:
  bool isTriggered = false;  // over the patch, pour started
  engine::Ref<WaterCan> WC;

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

  static void describe(engine::TypeBuilder<CollisionForWater>& t);
};

}  // namespace game
