/*
 * Forwards to the modules' own functions: a static flag makes repeated type registration do
 * nothing, while loaders are installed again for each catalogue passed in.
 */
#include "engine/runtime/EngineTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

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
}

}  // namespace engine
