#pragma once
namespace game {

/// Registers the types of the tray washing under the names scene files and scripts use (game/GameTypes.cpp
/// calls it once per process).
void registerTrayWashingTypes();

}  // namespace game
