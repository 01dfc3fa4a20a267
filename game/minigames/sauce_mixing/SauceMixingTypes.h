#pragma once
namespace game {

/// Registers the types of the sauce mixing under the names scene files and scripts use (game/GameTypes.cpp
/// calls it once per process).
void registerSauceMixingTypes();

}  // namespace game
