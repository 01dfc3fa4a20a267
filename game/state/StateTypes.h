#pragma once
namespace game {

/// Registers the types of the game's state under the names scene files and scripts use (game/GameTypes.cpp
/// calls it once per process).
void registerStateTypes();

}  // namespace game
