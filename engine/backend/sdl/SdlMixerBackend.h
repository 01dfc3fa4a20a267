#pragma once
// The sound device on SDL_mixer.
//
// Each engine channel owns one mixer channel; one-shots overlap on a shared pool of further mixer
// channels, each tied to the channel that started it so that stopping, pausing or turning down a source
// reaches its one-shots too (their volume is the one-shot's scale times the channel's volume). Mixer
// channels are allocated as the game needs them and reused when closed. Decoded clips are kept per file.
// A long clip played looping (the music) is streamed from its file instead: decoded whole at the device's
// rate it held megabytes for as long as it played. The mixer streams one such clip at a time; a second
// one, while the first plays, is decoded as any other.
//
// Every voice and the stream play at the limiter's headroom below their volume, and the limiter runs on
// the finished mix (MixLimiter): overlapping loud sounds are turned down together instead of clipping.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixLimiter.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine::sdl {

class SdlMixerBackend final : public AudioBackend {
 public:
  static constexpr int kMaxOneShots = 32;  // voices beyond these take over the oldest one-shot

  /// Opens the sound device, or SDL's dummy driver when there is none (sounds then run their length in
  /// silence, so the game's timing holds). nullptr, with one log line, when neither opens.
  static std::unique_ptr<SdlMixerBackend> open();

  /// open() in two halves, so that the slow one (SDL tries driver after driver) can run on a thread of its
  /// own while the main thread opens the window. attemptOpen() calls SDL's audio and mixer functions only:
  /// it sets no hints (the main thread reads them meanwhile) and writes no log. finishOpen() runs on the
  /// main thread once the attempt has returned; when SDL started no audio driver at all it opens the dummy
  /// one itself, which only a hint can ask for. An attempt dropped unfinished closes what it opened.
  struct Attempt {
    std::unique_ptr<SdlMixerBackend> mixer;  // nullptr: nothing opened
    std::string why;                         // why the sound device did not open ("": it did)
    bool noDriver = false;  // no audio driver started at all: the dummy one is left to finishOpen()
  };
  struct Opened {
    std::unique_ptr<SdlMixerBackend> mixer;  // nullptr: the game runs without sound
    std::string message;                     // the line to log ("": nothing to say)
  };
  [[nodiscard]] static Attempt attemptOpen();
  [[nodiscard]] static Opened finishOpen(Attempt attempt);
  ~SdlMixerBackend() override;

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

  /// The window was hidden: everything falls silent without forgetting what the game itself paused.
  void suspend();
  void wake();

  /// One-shots of the channel still sounding.
  [[nodiscard]] int oneShotsPlaying(Channel c) const;
  [[nodiscard]] int mixerChannels() const { return allocated_; }
  /// Frees the decoded sounds that no channel holds and none is playing.
  void releaseUnused() override;
  /// Decoded sounds held (tests and benchmarks watch it).
  [[nodiscard]] size_t decodedCount() const { return chunks_.size(); }
  /// True while a channel's clip is streamed from its file rather than decoded.
  [[nodiscard]] bool streaming(Channel c) const;
  /// Files at least this large played looping are streamed.
  static constexpr unsigned long long kStreamBytes = 256 * 1024;
  /// The driver in use ("dummy" when there was no sound device).
  [[nodiscard]] const std::string& driver() const { return driver_; }

 private:
  struct ChannelState {
    int mix = -1;
    float volume = 1;
    bool loop = false;          // what the game asked for
    bool mixerLooping = false;  // what the mixer was told when the clip started
    bool paused = false;
    bool started = false;  // a clip was started and not stopped since
    Mix_Chunk* chunk = nullptr;
    bool streamed = false;                                          // plays on the mixer's music stream
    unsigned long long startedAt = 0, pausedAt = 0, pausedFor = 0;  // milliseconds
  };
  struct OneShot {
    int mix = -1;
    Channel owner = 0;  // 0: free
    float scale = 1;
    unsigned long long startedAt = 0;
  };

  explicit SdlMixerBackend(std::string driver);
  static void postMix(void* self, unsigned char* stream, int bytes);
  /// A volume of 0..1 on the mixer's scale, at the headroom when the limiter runs.
  [[nodiscard]] int mixerVolume(float volume) const;
  Mix_Chunk* chunk(const AudioClip& clip);
  int takeMixerChannel();
  ChannelState* find(Channel c);
  const ChannelState* find(Channel c) const;
  OneShot* freeOneShot();
  void applyVolume(int mix, float volume);
  /// Starts the clip on the music stream for `c`; false when it is not one to stream or cannot be.
  bool playStreamed(Channel c, ChannelState& s, const AudioClip& clip, bool loop);
  void stopStream(ChannelState& s);

  std::string driver_;
  std::map<Channel, ChannelState> channels_;
  std::vector<OneShot> oneShots_;
  std::vector<int> freeMixer_;
  std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: the file could not be read (said once)
  struct Stream {
    _Mix_Music* music = nullptr;
    std::string file;
    Channel owner = 0;  // 0: none plays it
  } stream_;
  int allocated_ = 0;
  Channel next_ = 1;
  bool suspended_ = false;
  std::unique_ptr<MixLimiter> limiter_;  // nullptr: the device's format is not one it reads
  float headroom_ = 1;
};

}  // namespace engine::sdl
