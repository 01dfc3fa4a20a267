#pragma once
namespace game {

/// Registers the types of the burger cutting under the names scene files and scripts use (game/GameTypes.cpp
/// calls it once per process).
void registerBurgerCuttingTypes();

}  // namespace game
