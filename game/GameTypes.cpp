#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/state/GameManager.h"

namespace game {

void registerGameTypes() {
  // Types are registered once per process, whichever engine is running.
  if (engine::TypeRegistry::global().find("GameManager")) return;
  engine::TypeRegistry::global().addSession<GameManager>("GameManager");
  registerShellTypes();
  registerServicesTypes();
  registerDragHandleTypes();
  registerBurgerCuttingTypes();
  registerVegCuttingTypes();
  registerLettuceWashingTypes();
  registerMeatballMakingTypes();
  registerOnionSauceTypes();
  registerSauceMixingTypes();
  registerMarketSettingTypes();
  registerTrayWashingTypes();
  registerBurgerShopTypes();
  registerFrameworkTypes();
  registerGadgetsTypes();
}

}  // namespace game
