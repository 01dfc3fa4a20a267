#pragma once
// The cutting trigger on the knife's blade: a good burger that enters it is cut and counted, a burnt one
// buzzes and counts nothing.
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class BurgerCutting;

class BurgerCuttingCollider : public engine::Component {
 public:
  static constexpr float kSlicedLifetime = 0.6f;  // seconds the sliced copy stays

  engine::Ref<BurgerCutting> burgercutting;
  engine::Ref<engine::SceneObject> InstantiateObject;  // the sliced burger created last

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;

  static void describe(engine::TypeBuilder<BurgerCuttingCollider>& t);

 private:
  void cutGoodBurger(engine::SceneObject& burger);
  void cutBurntBurger(engine::SceneObject& burger);
  /// Replaces the burger by a sliced copy that plays its animation and goes after a moment.
  engine::SceneObject* slice(engine::SceneObject& burger, const engine::PrefabRef& sliced);
};

}  // namespace game
