#pragma once
// The audio module's part of the engine's type registration; the runtime calls it once per process.
namespace engine {

class AssetCatalogue;

/// Its component types, so scene files can name them.
void registerAudioTypes();
/// Its asset loaders (sound clips) in a new engine's catalogue.
void installAudioAssets(AssetCatalogue& assets);

}  // namespace engine
