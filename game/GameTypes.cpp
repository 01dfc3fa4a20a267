/*
 * Fills the process-wide type registry by calling the registration function of each layer whose
 * header is included here, starting with the state layer and ending with the gadgets. The call
 * order is also the order in which the registry lists the types, so moving a line changes that
 * listing.
 */
#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/framework/FrameworkTypes.h"
#include "game/gadgets/GadgetsTypes.h"
#include "game/minigames/burger_cutting/BurgerCuttingTypes.h"
#include "game/minigames/burger_shop/BurgerShopTypes.h"
#include "game/minigames/drag_handle/DragHandleTypes.h"
#include "game/minigames/lettuce_washing/LettuceWashingTypes.h"
#include "game/minigames/market_setting/MarketSettingTypes.h"
#include "game/minigames/meatball_making/MeatballMakingTypes.h"
#include "game/minigames/onion_sauce/OnionSauceTypes.h"
#include "game/minigames/sauce_mixing/SauceMixingTypes.h"
#include "game/minigames/tray_washing/TrayWashingTypes.h"
#include "game/minigames/veg_cutting/VegCuttingTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/shell/ShellTypes.h"
#include "game/state/StateTypes.h"

namespace game {

// Finding "GameManager" stands for the whole set being present, so a second call returns before
// any layer registers again. Registering that one name elsewhere beforehand would skip every layer
// below.
void registerGameTypes() {
  // Types are registered once per process, whichever engine is running.
  if (engine::TypeRegistry::global().find("GameManager")) return;
  // TypeRegistry::types() lists the types in this order.
  registerStateTypes();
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
