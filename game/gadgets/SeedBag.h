#pragma once
// A seed bag of the garden. Dropped on the patch's seed area (after the dig) it tips over the hole, lets
// its seeds fall for 2 s and chooses the flower the patch will grow. Its child 0 carries the seed
// particles.
#include "engine/core/TypeRegistry.h"
#include "game/gadgets/GardenTool.h"

namespace game {

class SeedBag : public GardenTool {
 public:
  static constexpr float kTiltSeconds = 0.5f;
  static constexpr float kPourSeconds = 2;

  int numberOfBag = 0;  // index into the patch's FlowerImage

  void awake() override;

  static void describe(engine::TypeBuilder<SeedBag>& t);

 protected:
  Interactable* toolItem() override { return Bag.get(); }
  void actOn(engine::SceneObject& mud) override;

 private:
  engine::Task pour();
  engine::Ref<Interactable> Bag;
  engine::Ref<engine::SceneObject> Mud;
};

}  // namespace game
