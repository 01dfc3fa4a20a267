// Registers the vegetable-cutting components under the names scene files use.
#include "game/minigames/veg_cutting/VegCuttingTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/minigames/veg_cutting/CuttingVeg.h"

namespace game {

void registerVegCuttingTypes() {
  engine::TypeRegistry::global().add<CuttingVeg>("CuttingVeg");
}

}  // namespace game
