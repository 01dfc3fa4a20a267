// Registers the lettuce-washing components under the names scene files use.
#include "game/minigames/lettuce_washing/LettuceWashingTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/minigames/lettuce_washing/WashingDrag.h"
#include "game/minigames/lettuce_washing/WashingLettuce.h"

namespace game {

void registerLettuceWashingTypes() {
  auto& registry = engine::TypeRegistry::global();
  registry.add<WashingLettuce>("WashingLettuce");
  registry.add<WashingDrag>("WashingDrag");
}

}  // namespace game
