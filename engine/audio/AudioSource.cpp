/*
 * Turns playback requests and setting changes into calls on one device channel, opened by
 * channel() when a sound first needs it. While channel_ is kNoChannel, setters only store values
 * and pause() or stop() do nothing. The field table in describe() writes members directly, so
 * applyFields() compares them with the applied copies and sends what differs; setters, each sound
 * and the system's frame update run it. A device change calls closeForDeviceChange(), then
 * reopenAfterDeviceChange() with the state it returned.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Context.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"

namespace engine {

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip_);
  t.field("volume", &AudioSource::volume_);
  t.field("loop", &AudioSource::loop_);
  t.field("playOnAwake", &AudioSource::playOnAwake_);
  t.field("mute", &AudioSource::mute_);
  t.op("Play", &AudioSource::play);
  t.op("Stop", &AudioSource::stop);
  t.op("Pause", &AudioSource::pause);
  t.op("UnPause", &AudioSource::unPause);
}

AudioBackend& AudioSource::device() const {
  return context().system<AudioSystem>().backend();
}

AudioBackend::Channel AudioSource::channel() {
  if (channel_ == kNoChannel) {
    channel_ = device().openChannel();
    context().system<AudioSystem>().addSource(*this);
    volume_ = std::clamp(volume_, 0.0f, 1.0f);
    // The applied copies are set here so that the applyFields() that follows does not send them
    // again. Loop is only noted, since the device's play() carries it.
    appliedVolume_ = effectiveVolume();
    appliedLoop_ = loop_;
    device().setVolume(channel_, appliedVolume_);
  }
  return channel_;
}

void AudioSource::setClip(AudioClipRef clip) {
  if (clip == clip_) return;
  // A paused clip counts too: isPlaying() is false for it, yet unPause() could still bring it
  // back.
  if (channel_ != kNoChannel && (isPlaying() || paused_)) {
    device().stop(channel_);
    paused_ = false;
  }
  clip_ = std::move(clip);
}

void AudioSource::startClip() {
  AudioBackend::Channel c = channel();
  // Comes after channel(), because applyFields() returns early without one, and before play(), so
  // the applied copies match the values passed there.
  applyFields();
  device().play(c, *clip_, loop_, effectiveVolume());
  paused_ = false;
  traceSound("play", *clip_, effectiveVolume());
}

void AudioSource::play() {
  if (!clip_) return;
  startClip();
}

void AudioSource::pause() {
  if (channel_ == kNoChannel || paused_) return;
  device().pause(channel_);
  paused_ = true;
}

void AudioSource::unPause() {
  if (channel_ == kNoChannel || !paused_) return;
  device().resume(channel_);
  paused_ = false;
}

void AudioSource::stop() {
  if (channel_ == kNoChannel) return;
  device().stop(channel_);
  paused_ = false;
}

void AudioSource::playOneShot(const AudioClipRef& clip, float volumeScale) {
  if (!clip) {
    log(describe() + ": playOneShot without a clip");
    return;
  }
  AudioBackend::Channel c = channel();
  applyFields();
  float scale = std::clamp(volumeScale, 0.0f, 1.0f);
  device().playOneShot(c, *clip, scale);
  // The device gets the scale alone, as its channel already has the source's volume. The trace
  // shows the product: volume 0.5 with scale 0.5 gives 0.25.
  traceSound("oneShot", *clip, effectiveVolume() * scale);
}

bool AudioSource::isPlaying() const {
  if (channel_ == kNoChannel) return false;
  return device().isPlaying(channel_);
}

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  applyFields();
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  applyFields();
}

void AudioSource::setMute(bool mute) {
  mute_ = mute;
  applyFields();
}

void AudioSource::applyFields() {
  if (channel_ == kNoChannel) return;
  volume_ = std::clamp(volume_, 0.0f, 1.0f);
  // Comparing the effective volume covers mute as well: at volume 0.8, muting sends 0 and unmuting
  // sends 0.8, while volume_ keeps its value.
  if (effectiveVolume() != appliedVolume_) {
    appliedVolume_ = effectiveVolume();
    device().setVolume(channel_, appliedVolume_);
  }
  if (loop_ != appliedLoop_) {
    appliedLoop_ = loop_;
    device().setLoop(channel_, loop_);
  }
}

void AudioSource::onEnable() {
  volume_ = std::clamp(volume_, 0.0f, 1.0f);
  if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() {
  if (channel_ != kNoChannel && (isPlaying() || paused_)) stop();
}

void AudioSource::onDestroy() {
  if (channel_ == kNoChannel) return;
  device().closeChannel(channel_);
  context().system<AudioSystem>().removeSource(*this);
  channel_ = kNoChannel;
}

AudioSource::DeviceState AudioSource::closeForDeviceChange() {
  // Read before the channel closes, as isPlaying() is false without one. A paused source is saved
  // as playing too, so that its clip is started again.
  DeviceState s{isPlaying() || paused_, paused_};
  device().closeChannel(channel_);
  channel_ = kNoChannel;
  return s;
}

void AudioSource::reopenAfterDeviceChange(const DeviceState& state) {
  // channel() registers again; the list being rebuilt already holds this source, so no duplicate.
  channel();
  // Cleared first, or pause() below would return early and leave the new channel playing.
  paused_ = false;
  if (state.playing && clip_) {
    device().play(channel_, *clip_, loop_, effectiveVolume());
    if (state.paused) pause();
  }
}

void AudioSource::traceSound(const char* op, const AudioClip& clip, float volume) {
  if (!context().trace().listening()) return;
  context().trace().emit({{"ev", "audio"},
                          {"op", op},
                          {"clip", clip.name},
                          {"object", object().name()},
                          {"volume", volume},
                          {"loop", std::string(op) == "play" && loop_}});
}

}  // namespace engine
