#pragma once
// A drop target of the burger shop: added with a trigger box to the grill, the plate or the dust bin when
// the step before needs it. A held handle whose collider enters the trigger is taken, by the target's
// name and the handle's tag; any other pair is ignored.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class SceneObject;
}

namespace game {

class ShopScene;

class ShopSceneCollision : public engine::Component {
 public:
  void start() override;
  void onTriggerEnter(engine::Collider& other) override;

  static void describe(engine::TypeBuilder<ShopSceneCollision>& t);

 private:
  ShopScene& shop();
  void bunOnGrill(engine::SceneObject& handle);
  void bunOnPlate(engine::SceneObject& handle);
  void layerOnPlate(engine::SceneObject& handle, int layer, void (*next)(ShopScene&));
  void lettuceOnPlate(engine::SceneObject& handle);
  void burntBunInBin(engine::SceneObject& handle);
  void sauceOnPlate(engine::SceneObject& handle);
  void pattyOnGrill(engine::SceneObject& handle);
  void burntPattyInBin(engine::SceneObject& handle);
  void cheeseOnGrill(engine::SceneObject& handle);
  void pattyOnPlate(engine::SceneObject& patty);
  void onionOnPlate(engine::SceneObject& handle);
  void tomatoOnPlate(engine::SceneObject& handle);
  void finishingSauceOnPlate(engine::SceneObject& handle);
  // Static: it runs after the bin's own target component is gone.
  static void resetPatty(ShopScene& s, engine::SceneObject& patty);

  engine::Ref<ShopScene> shopScene;
};

}  // namespace game
