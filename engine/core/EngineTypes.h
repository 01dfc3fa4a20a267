#pragma once
// Each module registers its component types (so scene files can name them) and its asset loaders.
namespace engine {

class AssetCatalogue;

/// Registers every engine component type once per process; the Engine constructor calls it.
void registerEngineTypes();
/// Registers every module's asset loaders in a new engine's catalogue.
void installAssetLoaders(AssetCatalogue& assets);

// One pair per module, defined in that module's folder.
void registerPhysicsTypes();
void registerRenderTypes();
void registerAudioTypes();
void registerUiTypes();
void installRenderAssets(AssetCatalogue& assets);
void installAudioAssets(AssetCatalogue& assets);
void installUiAssets(AssetCatalogue& assets);

}  // namespace engine
