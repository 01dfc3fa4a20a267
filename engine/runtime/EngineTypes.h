#pragma once
// Registration of every engine module's types and asset loaders, done by the runtime; each module
// declares its own part in its <Module>Types.h.
namespace engine {

class AssetCatalogue;

/// Registers every engine component type once per process; the Engine constructor calls it.
void registerEngineTypes();
/// Registers every module's asset loaders in a new engine's catalogue.
void installAssetLoaders(AssetCatalogue& assets);

}  // namespace engine
