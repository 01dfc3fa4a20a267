#include "engine/audio/AudioSystem.h"
namespace engine {
AudioSystem::~AudioSystem() = default;
void AudioSystem::update() {}
}  // namespace engine
