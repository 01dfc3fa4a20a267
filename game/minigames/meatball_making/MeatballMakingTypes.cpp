// Registers the meatball-making components under the names scene files use.
#include "game/minigames/meatball_making/MeatballMakingTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/minigames/meatball_making/MeetBallDrag.h"
#include "game/minigames/meatball_making/MeetballMaking.h"

namespace game {

void registerMeatballMakingTypes() {
  auto& registry = engine::TypeRegistry::global();
  registry.add<MeetballMaking>("MeetballMaking");
  registry.add<MeetBallDrag>("MeetBallDrag");
}

}  // namespace game
