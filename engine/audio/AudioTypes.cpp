#include "engine/core/EngineTypes.h"

namespace engine {

void registerAudioTypes() {}
void installAudioAssets(AssetCatalogue&) {}

}  // namespace engine
