// Registers the sauce-mixing components under the names scene files use.
#include "game/minigames/sauce_mixing/SauceMixingTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/minigames/sauce_mixing/AnimationEventsScript.h"
#include "game/minigames/sauce_mixing/Sauce2.h"
#include "game/minigames/sauce_mixing/Sauce2drag.h"

namespace game {

void registerSauceMixingTypes() {
  auto& registry = engine::TypeRegistry::global();
  registry.add<Sauce2>("Sauce2");
  registry.add<Sauce2drag>("Sauce2drag");
  registry.add<AnimationEventsScript>("AnimationEventsScript");
}

}  // namespace game
