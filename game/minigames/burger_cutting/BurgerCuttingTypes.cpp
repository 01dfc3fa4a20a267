// Registers the burger-cutting components under the names scene files use.
#include "game/minigames/burger_cutting/BurgerCuttingTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/minigames/burger_cutting/BurgerCutting.h"
#include "game/minigames/burger_cutting/BurgerCuttingCollider.h"
#include "game/minigames/burger_cutting/BurgerCuttingDrag.h"
#include "game/minigames/burger_cutting/BurnBurgerDestroyer.h"
#include "game/minigames/burger_cutting/CuttingEffect.h"

namespace game {

// Adds to the global registry, so there is nothing to keep or return. Saved scenes refer to the
// strings, not to the C++ names: a renamed class must keep its string, and a new component of this
// minigame needs a line here.
void registerBurgerCuttingTypes() {
  auto& registry = engine::TypeRegistry::global();
  registry.add<BurgerCutting>("BurgerCutting");
  registry.add<BurgerCuttingDrag>("BurgerCuttingDrag");
  registry.add<BurgerCuttingCollider>("BurgerCuttingCollider");
  registry.add<BurnBurgerDestroyer>("BurnBurgerDestroyer");
  registry.add<CuttingEffect>("CuttingEffect");
}

}  // namespace game
