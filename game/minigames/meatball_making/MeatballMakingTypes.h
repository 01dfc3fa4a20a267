#pragma once
namespace game {

/// Registers the types of the meatball making under the names scene files and scripts use (game/GameTypes.cpp
/// calls it once per process).
void registerMeatballMakingTypes();

}  // namespace game
