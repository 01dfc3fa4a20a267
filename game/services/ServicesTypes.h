#pragma once
namespace game {

/// Registers the types of the services under the names scene files and scripts use (game/GameTypes.cpp
/// calls it once per process).
void registerServicesTypes();

}  // namespace game
