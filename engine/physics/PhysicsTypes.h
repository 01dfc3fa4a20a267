#pragma once
// The physics module's part of the engine's type registration; the runtime calls it once per process.
namespace engine {

class AssetCatalogue;

/// Its component types, so scene files can name them.
void registerPhysicsTypes();

}  // namespace engine
