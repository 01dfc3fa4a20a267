#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"

namespace engine {

AudioSystem::AudioSystem(Context& engine, BackendFactory makeDefault)
    : engine_(engine), makeDefault_(std::move(makeDefault)), backend_(makeDefault_()) {}

AudioSystem::~AudioSystem() {
  // The engine destroys every object first; a source still here outlived its scene and must not touch a
  // device that is gone.
  for (AudioSource* s : sources_) s->detachFromDevice();
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) backend = makeDefault_();
  std::vector<AudioSource*> moving = sources_;
  std::vector<AudioSource::DeviceState> states;
  states.reserve(moving.size());
  for (AudioSource* s : moving) states.push_back(s->closeForDeviceChange());
  backend_ = std::move(backend);
  for (size_t i = 0; i < moving.size(); ++i) moving[i]->reopenAfterDeviceChange(states[i]);
}

void AudioSystem::update() {
  for (AudioSource* s : std::vector<AudioSource*>(sources_)) s->applyFields();
  backend_->update();
}

void AudioSystem::addSource(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::removeSource(AudioSource& source) {
  std::erase(sources_, &source);
}

}  // namespace engine
