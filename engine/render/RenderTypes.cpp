#include "engine/core/EngineTypes.h"

namespace engine {

void registerRenderTypes() {}
void installRenderAssets(AssetCatalogue&) {}

}  // namespace engine
