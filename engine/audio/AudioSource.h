#pragma once
// Plays sound clips on its own device channel. One main clip at a time (play() starts it again from the
// beginning); one-shots overlap on top of it and follow the source's volume and stop().
//
// Like the sources of most engines: playOnAwake starts the clip each time the source becomes enabled, and
// disabling the source (or hiding its object) stops it. isPlaying() is about the main clip only and is
// false while paused.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class AudioSource : public Component {
 public:
  static void describe(TypeBuilder<AudioSource>& t);
  using Component::describe;

  [[nodiscard]] const AudioClipRef& clip() const { return clip_; }
  /// A different clip stops what the source plays; the same clip changes nothing.
  void setClip(AudioClipRef clip);

  /// Starts the clip from its beginning, replacing the one playing. Without a clip nothing happens.
  void play();
  /// Holds the clip (and the one-shots) where they are.
  void pause();
  /// Goes on after pause(); nothing if not paused.
  void unPause();
  void resume() { unPause(); }
  /// Stops the clip and every one-shot of this source.
  void stop();
  /// Plays `clip` once on top of whatever plays; `volumeScale` 0..1 against the source's volume.
  void playOneShot(const AudioClipRef& clip, float volumeScale = 1);

  [[nodiscard]] bool isPlaying() const;
  [[nodiscard]] bool isPaused() const { return paused_; }

  [[nodiscard]] float volume() const { return volume_; }
  /// Clamped to 0..1; applies at once, also to what is playing.
  void setVolume(float volume);
  [[nodiscard]] bool loop() const { return loop_; }
  void setLoop(bool loop);
  [[nodiscard]] bool mute() const { return mute_; }
  void setMute(bool mute);
  [[nodiscard]] bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // Used by AudioSystem.
  struct DeviceState {
    bool playing = false;
    bool paused = false;
  };
  /// Pushes field values written through the field table (scripts, tests) to the channel.
  void applyFields();
  DeviceState closeForDeviceChange();
  void reopenAfterDeviceChange(const DeviceState& state);
  void detachFromDevice() { channel_ = kNoChannel; }

 private:
  static constexpr AudioBackend::Channel kNoChannel = -1;
  [[nodiscard]] AudioBackend& device() const;
  /// Opens the channel on first use.
  AudioBackend::Channel channel();
  [[nodiscard]] float effectiveVolume() const { return mute_ ? 0.0f : volume_; }
  void startClip();
  void traceSound(const char* op, const AudioClip& clip, float volume);

  AudioClipRef clip_;        // the main clip
  float volume_ = 1;         // 0..1
  bool loop_ = false;        // the main clip starts again at its end
  bool playOnAwake_ = true;  // play() each time the source is enabled
  bool mute_ = false;        // plays at volume 0 while set

  AudioBackend::Channel channel_ = kNoChannel;
  bool paused_ = false;
  float appliedVolume_ = -1;  // as last sent to the channel
  bool appliedLoop_ = false;
};

}  // namespace engine
