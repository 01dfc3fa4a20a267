#pragma once
// Owns the sound device (the runtime's default, headless, until a platform sets its own) and keeps every
// audio source in step with it.
//
// setBackend() may be called at any time: sources that already have a channel reopen it on the new device
// and a source that was playing starts its clip again from the beginning there (one-shots in flight are
// dropped). Setting it before the first scene loads is still best, so nothing restarts.
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class Context;
class AudioSource;

class AudioSystem {
 public:
  using BackendFactory = std::function<std::unique_ptr<AudioBackend>()>;
  /// `makeDefault` builds the device used until a platform sets its own, and again when it takes it back.
  AudioSystem(Context& engine, BackendFactory makeDefault);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  [[nodiscard]] AudioBackend& backend() { return *backend_; }
  /// Replaces the device; nullptr puts the default one back.
  void setBackend(std::unique_ptr<AudioBackend> backend);

  /// Called by the engine once per frame: applies field changes of the sources, then lets the device
  /// advance.
  void update();
  /// Called by the scene manager after a scene change: the device lets go of sounds nothing uses.
  void releaseUnused() { backend_->releaseUnused(); }

  // Used by AudioSource when it opens and closes its channel.
  void addSource(AudioSource& source);
  void removeSource(AudioSource& source);

 private:
  Context& engine_;
  BackendFactory makeDefault_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;  // every source with an open channel; each removes itself
};

}  // namespace engine
