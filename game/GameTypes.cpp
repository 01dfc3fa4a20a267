#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/state/GameManager.h"

namespace game {

void registerGameTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::TypeRegistry::global().addGlobal<GameManager>("GameManager",
                                                        [] { return GameManager::Instance(); });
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
