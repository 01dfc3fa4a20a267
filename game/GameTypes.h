#pragma once
namespace game {
/// Registers every game component and global object with the engine's type registry (idempotent).
void registerGameTypes();
}  // namespace game
