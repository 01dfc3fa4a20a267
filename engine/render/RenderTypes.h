#pragma once
// The render module's part of the engine's type registration; the runtime calls it once per process.
namespace engine {

class AssetCatalogue;

/// Its component types, so scene files can name them.
void registerRenderTypes();
/// Its asset loaders (sprites, animation clips) in a new engine's catalogue.
void installRenderAssets(AssetCatalogue& assets);

}  // namespace engine
