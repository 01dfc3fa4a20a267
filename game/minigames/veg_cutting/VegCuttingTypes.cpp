// Registers the vegetable-cutting components under the names scene files use.
#include "engine/core/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/minigames/veg_cutting/CuttingVeg.h"

namespace game {

void registerVegCuttingTypes() {
  engine::TypeRegistry::global().add<CuttingVeg>("CuttingVeg");
}

}  // namespace game
