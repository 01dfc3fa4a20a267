// Registers the onion-sauce components under the names scene files use.
#include "game/minigames/onion_sauce/OnionSauceTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/minigames/onion_sauce/OnionSauce.h"
#include "game/minigames/onion_sauce/OnionSauceDrag.h"

namespace game {

void registerOnionSauceTypes() {
  auto& registry = engine::TypeRegistry::global();
  registry.add<OnionSauce>("OnionSauce");
  registry.add<OnionSauceDrag>("OnionSauceDrag");
}

}  // namespace game
