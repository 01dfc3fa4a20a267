#include "engine/core/EngineTypes.h"

namespace engine {

void registerEngineTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  registerPhysicsTypes();
  registerRenderTypes();
  registerAudioTypes();
  registerUiTypes();
}

void installAssetLoaders(AssetCatalogue& assets) {
  installRenderAssets(assets);
  installAudioAssets(assets);
  installUiAssets(assets);
}

}  // namespace engine
