/*
 * Keeps the scene names in one place, for starting hops and for comparing with the name of the
 * running scene.
 */
#pragma once
// The scenes the game loads by name.
namespace game::scenes {

inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kSelection = "SelectionScene";
inline constexpr const char* kLoadingMenu = "LoadingMenu";
inline constexpr const char* kLoading = "Loading";
// The string is what gets looked up, not the constant's name, and the two can differ in spelling,
// as here. Change a string only together with the scene it names, or the hop ends in
// leaveFailedHop. A new constant must also be added to kAll by hand to be covered by the content
// check.
inline constexpr const char* kBurgerCutting = "BugerCutting";
inline constexpr const char* kVegCutting = "CuttingVegScene";
inline constexpr const char* kLettuceWashing = "WashingLatus";
inline constexpr const char* kMeatballMaking = "MeatballMaking";
inline constexpr const char* kOnionSauce = "OnionSauce";
inline constexpr const char* kSauceMixing = "Sauce2";
inline constexpr const char* kMarketSetting = "MarketSetting";
inline constexpr const char* kTrayWashing = "TrayWashing";
inline constexpr const char* kBurgerShop = "OpenMarket";
inline constexpr const char* kFinale = "LastScene";

/// Every name above: `kitchen --check-content` checks that each is in the build.
inline constexpr const char* kAll[] = {
    kMainMenu,       kSelection,  kLoadingMenu, kLoading,       kBurgerCutting, kVegCutting, kLettuceWashing,
    kMeatballMaking, kOnionSauce, kSauceMixing, kMarketSetting, kTrayWashing,   kBurgerShop, kFinale};

}  // namespace game::scenes
