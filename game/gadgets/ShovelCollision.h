#pragma once
// The garden's shovel. Dropped on the patch's dig area it digs the hole in two shovelfuls; dropped on the
// cover area (after sowing) it fills the hole again. Its child 0 is the soil on the blade.
#include "engine/core/TypeRegistry.h"
#include "game/gadgets/GardenTool.h"

namespace game {

class ShovelCollision : public GardenTool {
 public:
  static constexpr float kStepSeconds = 0.5f;

  engine::Ref<Interactable> Shovel;

  static void describe(engine::TypeBuilder<ShovelCollision>& t);

 protected:
  Interactable* toolItem() override { return Shovel.get(); }
  void actOn(engine::SceneObject& mud) override;

 private:
  void dig(int step);
  void cover(int step);
  void setOrders(int shovel, int soil);
  void setSoilAlpha(float a);
  void moveThen(engine::Vec3 to, void (ShovelCollision::*next)(int), int step);
  void handBack();

  engine::Ref<engine::SceneObject> Mud;
};

}  // namespace game
