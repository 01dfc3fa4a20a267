#pragma once
// Every layer of the game registers its types (the names scene files use) in a function of its own
// (<Layer>Types.h); this calls them all.
namespace game {

/// Registers every game component and session part with the engine's type registry (idempotent).
void registerGameTypes();

}  // namespace game
