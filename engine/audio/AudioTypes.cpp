/*
 * Adds AudioSource to the process-wide type registry under that name, and loadAudioClip to one
 * catalogue as its AudioClip loader.
 */
#include "engine/audio/AudioTypes.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AssetCatalogue.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void registerAudioTypes() {
  TypeRegistry::global().add<AudioSource>("AudioSource");
}

void installAudioAssets(AssetCatalogue& assets) {
  assets.registerLoader<AudioClip>(loadAudioClip);
}

}  // namespace engine
