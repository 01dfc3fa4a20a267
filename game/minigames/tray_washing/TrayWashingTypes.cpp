// Registers the tray-washing components under the names scene files use.
#include "game/minigames/tray_washing/TrayWashingTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/minigames/tray_washing/WashingTray.h"
#include "game/minigames/tray_washing/WashingTrayDrag.h"

namespace game {

void registerTrayWashingTypes() {
  auto& registry = engine::TypeRegistry::global();
  registry.add<WashingTray>("WashingTray");
  registry.add<WashingTrayDrag>("WashingTrayDrag");
}

}  // namespace game
