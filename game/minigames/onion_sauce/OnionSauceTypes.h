#pragma once
namespace game {

/// Registers the types of the onion sauce under the names scene files and scripts use (game/GameTypes.cpp
/// calls it once per process).
void registerOnionSauceTypes();

}  // namespace game
