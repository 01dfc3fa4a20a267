#pragma once
// A sound device that makes no sound: it records the latest requests for tests and models which channels
// are playing, counting clip lengths in frames of update() (one frame is `frameSeconds`). Only the last
// kKeptRequests requests are kept: a headless run plays for hours, and what a script asks about (the
// sounds played) comes from the trace, not from here.
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

struct AudioRequest {
  std::string op;  // "open", "close", "play", "oneShot", "pause", "resume", "stop", "volume", "loop"
  AudioBackend::Channel channel = -1;
  std::string clip;   // play and oneShot only
  float volume = 0;   // play, oneShot (the scale against the channel's volume) and volume
  bool loop = false;  // play and loop
};

class HeadlessAudioBackend : public AudioBackend {
 public:
  static constexpr std::size_t kKeptRequests = 256;
  float frameSeconds = 1.0f / 60.0f;  // seconds of sound that one update() plays

  Channel openChannel() override;
  void closeChannel(Channel c) override;
  void play(Channel c, const AudioClip& clip, bool loop, float volume) override;
  void playOneShot(Channel c, const AudioClip& clip, float volume) override;
  void pause(Channel c) override;
  void resume(Channel c) override;
  void stop(Channel c) override;
  void setVolume(Channel c, float volume) override;
  void setLoop(Channel c, bool loop) override;
  [[nodiscard]] bool isPlaying(Channel c) const override;
  void update() override;

  /// The latest requests (at most kKeptRequests), oldest first.
  [[nodiscard]] const std::deque<AudioRequest>& requests() const { return requests_; }
  void clearRequests() { requests_.clear(); }
  /// One-shots of the channel still sounding.
  [[nodiscard]] int oneShotsPlaying(Channel c) const;
  /// The channel's volume as last set (0 for an unknown channel).
  [[nodiscard]] float volume(Channel c) const;
  /// Channels open now.
  [[nodiscard]] int openChannels() const { return static_cast<int>(channels_.size()); }

 private:
  struct ChannelState {
    std::string clip;
    bool playing = false;
    bool paused = false;
    bool loop = false;
    float volume = 1;
    long framesLeft = 0;
    std::vector<long> oneShotFramesLeft;
  };
  [[nodiscard]] long framesOf(const AudioClip& clip) const;
  ChannelState* find(Channel c);
  void record(AudioRequest r) {
    if (requests_.size() == kKeptRequests) requests_.pop_front();
    requests_.push_back(std::move(r));
  }

  std::map<Channel, ChannelState> channels_;
  std::deque<AudioRequest> requests_;
  Channel next_ = 1;
};

}  // namespace engine
