#pragma once
namespace game {

/// Registers the types of the market setting under the names scene files and scripts use (game/GameTypes.cpp
/// calls it once per process).
void registerMarketSettingTypes();

}  // namespace game
