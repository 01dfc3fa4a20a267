#pragma once
// What a sound device must do. The engine keeps one channel per audio source (one-shots of a source
// overlap on a pool); the headless backend records every request.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

struct AudioClip;

class AudioBackend {
 public:
  using Channel = int;
  virtual ~AudioBackend() = default;
  /// A new channel for one audio source.
  virtual Channel openChannel() = 0;
  virtual void closeChannel(Channel c) = 0;
  /// Starts `clip` on the channel from its beginning (replacing what played there).
  virtual void play(Channel c, const AudioClip& clip, bool loop, float volume) = 0;
  /// Plays `clip` once on top of whatever plays (a pooled voice tied to the channel for stop and volume).
  virtual void playOneShot(Channel c, const AudioClip& clip, float volume) = 0;
  virtual void pause(Channel c) = 0;
  virtual void resume(Channel c) = 0;
  /// Stops the channel and its one-shots.
  virtual void stop(Channel c) = 0;
  virtual void setVolume(Channel c, float volume) = 0;
  virtual void setLoop(Channel c, bool loop) = 0;
  /// True while the channel's clip is playing and not paused.
  [[nodiscard]] virtual bool isPlaying(Channel c) const = 0;
  /// Called once a frame.
  virtual void update() {}
  /// A scene change is done: the device may forget the sounds it decoded that no channel uses now (it
  /// decodes them again when they play).
  virtual void releaseUnused() {}
};

}  // namespace engine
