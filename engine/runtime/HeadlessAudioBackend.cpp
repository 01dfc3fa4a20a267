/*
 * Simulates playback by counting frames down on each channel, with no sound produced. Playback
 * requests are recorded first and then applied only if the channel is open, so one for an unknown
 * channel leaves a record and nothing else. A channel holds one main clip plus any number of
 * one-shots, which count down separately; time passes only in update().
 */
#include "engine/runtime/HeadlessAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

long HeadlessAudioBackend::framesOf(const AudioClip& clip) const {
  // A clip of unknown length (0) still takes one frame, so "started, then done" is observable.
  if (clip.lengthSeconds <= 0 || frameSeconds <= 0) return 1;
  // Rounds up to whole frames: at 1/60 s a frame, 0.51 s is 30.6 and takes 31. The small
  // subtraction keeps float noise just above 30 from making a 0.5 s clip last 31 frames, and max
  // keeps a tiny clip from getting 0.
  return std::max(1L, static_cast<long>(std::ceil(clip.lengthSeconds / frameSeconds - 1e-4f)));
}

HeadlessAudioBackend::ChannelState* HeadlessAudioBackend::find(Channel c) {
  auto it = channels_.find(c);
  return it == channels_.end() ? nullptr : &it->second;
}

AudioBackend::Channel HeadlessAudioBackend::openChannel() {
  Channel c = next_++;
  channels_[c] = {};
  record({"open", c, {}, 0, false});
  return c;
}

void HeadlessAudioBackend::closeChannel(Channel c) {
  channels_.erase(c);
  record({"close", c, {}, 0, false});
}

void HeadlessAudioBackend::play(Channel c, const AudioClip& clip, bool loop, float volume) {
  record({"play", c, clip.name, volume, loop});
  // Replaces the main clip and restarts its count, also lifting a pause; one-shots already
  // sounding carry on.
  if (ChannelState* s = find(c)) {
    s->clip = clip.name;
    s->playing = true;
    s->paused = false;
    s->loop = loop;
    s->volume = volume;
    s->framesLeft = framesOf(clip);
  }
}

void HeadlessAudioBackend::playOneShot(Channel c, const AudioClip& clip, float volume) {
  record({"oneShot", c, clip.name, volume, false});
  if (ChannelState* s = find(c)) s->oneShotFramesLeft.push_back(framesOf(clip));
}

void HeadlessAudioBackend::pause(Channel c) {
  record({"pause", c, {}, 0, false});
  if (ChannelState* s = find(c)) s->paused = true;
}

void HeadlessAudioBackend::resume(Channel c) {
  record({"resume", c, {}, 0, false});
  if (ChannelState* s = find(c)) s->paused = false;
}

void HeadlessAudioBackend::stop(Channel c) {
  record({"stop", c, {}, 0, false});
  // framesLeft stays as it was, but with playing false a later resume() does not restart the clip.
  if (ChannelState* s = find(c)) {
    s->playing = false;
    s->paused = false;
    s->oneShotFramesLeft.clear();
  }
}

void HeadlessAudioBackend::setVolume(Channel c, float volume) {
  record({"volume", c, {}, volume, false});
  if (ChannelState* s = find(c)) s->volume = volume;
}

void HeadlessAudioBackend::setLoop(Channel c, bool loop) {
  record({"loop", c, {}, 0, loop});
  if (ChannelState* s = find(c)) s->loop = loop;
}

bool HeadlessAudioBackend::isPlaying(Channel c) const {
  auto it = channels_.find(c);
  return it != channels_.end() && it->second.playing && !it->second.paused;
}

int HeadlessAudioBackend::oneShotsPlaying(Channel c) const {
  auto it = channels_.find(c);
  return it == channels_.end() ? 0 : static_cast<int>(it->second.oneShotFramesLeft.size());
}

float HeadlessAudioBackend::volume(Channel c) const {
  auto it = channels_.find(c);
  return it == channels_.end() ? 0 : it->second.volume;
}

void HeadlessAudioBackend::update() {
  for (auto& [c, s] : channels_) {
    // Pausing a channel holds its one-shots as well.
    if (s.paused) continue;
    // The count is skipped while looping, so turning the loop off lets the clip run out its
    // remaining frames. With framesLeft at 2, the second update() ends it.
    if (s.playing && !s.loop && --s.framesLeft <= 0) s.playing = false;
    for (long& left : s.oneShotFramesLeft) --left;
    std::erase_if(s.oneShotFramesLeft, [](long left) { return left <= 0; });
  }
}

}  // namespace engine
