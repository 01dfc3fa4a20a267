// Registers the room gadgets' components under the names scene files use.
#include "engine/core/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/gadgets/CollisionForWater.h"
#include "game/gadgets/MudDigging.h"
#include "game/gadgets/SeedBag.h"
#include "game/gadgets/ShovalCollision.h"
#include "game/gadgets/WaterCan.h"
#include "game/gadgets/WaterCanFill.h"

namespace game {

void registerGadgetsTypes() {
  auto& r = engine::TypeRegistry::global();
  r.add<MudDigging>("MudDigging");
  r.add<ShovalCollision>("ShovalCollision");
  r.add<SeedBag>("SeedBag");
  r.add<WaterCan>("WaterCan");
  r.add<CollisionForWater>("CollisionForWater");
  r.add<WaterCanFill>("WaterCanFill");
}

}  // namespace game
