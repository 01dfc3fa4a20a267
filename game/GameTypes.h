#pragma once
// Every room of the game registers its component types (the names scene files use) in its own function.
namespace game {

/// Registers every game component and global object with the engine's type registry (idempotent).
void registerGameTypes();

void registerShellTypes();
void registerServicesTypes();
void registerDragHandleTypes();
void registerBurgerCuttingTypes();
void registerVegCuttingTypes();
void registerLettuceWashingTypes();
void registerMeatballMakingTypes();
void registerOnionSauceTypes();
void registerSauceMixingTypes();
void registerMarketSettingTypes();
void registerTrayWashingTypes();
void registerBurgerShopTypes();
void registerFrameworkTypes();
void registerGadgetsTypes();

}  // namespace game
