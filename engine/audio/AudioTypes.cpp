#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void registerAudioTypes() {
  TypeRegistry::global().add<AudioSource>("AudioSource");
}

void installAudioAssets(AssetCatalogue& assets) {
  assets.registerLoader<AudioClip>(loadAudioClip);
}

}  // namespace engine
