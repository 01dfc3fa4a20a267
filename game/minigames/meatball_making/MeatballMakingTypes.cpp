// Registers the meatball-making components under the names scene files use.
#include "game/minigames/meatball_making/MeatballMakingTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/minigames/meatball_making/MeatballDrag.h"
#include "game/minigames/meatball_making/MeatballMaking.h"

namespace game {

void registerMeatballMakingTypes() {
  auto& registry = engine::TypeRegistry::global();
  registry.add<MeatballMaking>("MeatballMaking");
  registry.add<MeatballDrag>("MeatballDrag");
}

}  // namespace game
