#include "engine/core/EngineTypes.h"

namespace engine {

void registerUiTypes() {}
void installUiAssets(AssetCatalogue&) {}

}  // namespace engine
