#include "engine/backend/sdl/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine::sdl {
namespace {
// The rate every sound of the game is made at (tools/gen_sounds.py): loading a clip is then a copy, where
// resampling it to 44.1 kHz took 35–55 ms for the music, a stutter when the mixer took over the sources.
// 512 frames at that rate: about 23 ms of latency.
constexpr int kFrequency = 22050, kChunkBytes = 512;
constexpr int kChannelGrowth = 8;

/// The device at the game's rate, in stereo, on whichever driver the audio subsystem runs.
bool openDevice() {
  return Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkBytes) == 0;
}

bool openMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (openDevice()) return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

std::string noSound(const std::string& why, const char* consequence) {
  return "no sound device (" + why + "): " + consequence;
}
}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open() {
  Opened opened = finishOpen(attemptOpen());
  if (!opened.message.empty()) log(opened.message);
  return std::move(opened.mixer);
}

SdlMixerBackend::Attempt SdlMixerBackend::attemptOpen() {
  Attempt a;
  Mix_Init(MIX_INIT_OGG);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    a.why = SDL_GetError();
    a.noDriver = true;
    Mix_Quit();
    return a;
  }
  if (openDevice()) {
    const char* d = SDL_GetCurrentAudioDriver();
    a.mixer.reset(new SdlMixerBackend(d ? d : ""));
    return a;
  }
  a.why = SDL_GetError();
  // The dummy driver still plays every clip for its length, so isPlaying and the game's timing hold. It is
  // named to SDL_AudioInit rather than through the driver hint, which would race with the main thread
  // reading hints; the subsystem stays counted as started, as Mix_OpenAudio wants it (it would start it
  // again otherwise, on the driver that just failed).
  SDL_AudioQuit();
  if (SDL_AudioInit("dummy") == 0 && openDevice()) {
    a.mixer.reset(new SdlMixerBackend("dummy"));
    return a;
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  Mix_Quit();
  return a;
}

SdlMixerBackend::Opened SdlMixerBackend::finishOpen(Attempt attempt) {
  if (attempt.noDriver) {
    // No driver started, so there was no subsystem to switch over to the dummy driver: only the hint can
    // ask for it, and hints are set on the main thread.
    Mix_Init(MIX_INIT_OGG);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    bool dummy = openMixer();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (dummy)
      attempt.mixer.reset(new SdlMixerBackend("dummy"));
    else
      Mix_Quit();
  }
  Opened opened;
  if (!attempt.mixer)
    opened.message = noSound(attempt.why, "the game runs without sound");
  else if (!attempt.why.empty())
    opened.message = noSound(attempt.why, "sounds play silently");
  opened.mixer = std::move(attempt.mixer);
  return opened;
}

SdlMixerBackend::SdlMixerBackend(std::string driver) : driver_(std::move(driver)) {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  // The mixer was opened in the game's own format; a device that would not take it leaves the mix as it is.
  if (Mix_QuerySpec(&freq, &format, &channels) && format == AUDIO_S16SYS) {
    limiter_ = std::make_unique<MixLimiter>(freq, channels);
    headroom_ = MixLimiter::kHeadroom;
    Mix_SetPostMix(&SdlMixerBackend::postMix, this);
  }
}

void SdlMixerBackend::postMix(void* self, Uint8* stream, int bytes) {
  auto* mixer = static_cast<SdlMixerBackend*>(self);
  if (!mixer->limiter_ || bytes <= 0) return;
  mixer->limiter_->process(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / sizeof(int16_t));
}

int SdlMixerBackend::mixerVolume(float volume) const {
  return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * headroom_ * MIX_MAX_VOLUME + 0.5f);
}

SdlMixerBackend::~SdlMixerBackend() {
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (stream_.music) Mix_FreeMusic(stream_.music);
  for (auto& [file, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::chunk(const AudioClip& clip) {
  std::string file = clip.file.string();
  if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
  Mix_Chunk* c = file.empty() ? nullptr : Mix_LoadWAV(file.c_str());
  if (!c)
    log("cannot play sound " + clip.name + " (" + (file.empty() ? "no file" : file) + "): " + Mix_GetError());
  chunks_[file] = c;
  return c;
}

void SdlMixerBackend::releaseUnused() {
  if (stream_.music && stream_.owner == 0) {
    Mix_FreeMusic(stream_.music);
    stream_ = {};
  }
  std::set<Mix_Chunk*> used;
  for (auto& [c, s] : channels_)
    if (s.chunk) used.insert(s.chunk);
  for (int i = 0; i < allocated_; ++i)
    if (Mix_Playing(i)) used.insert(Mix_GetChunk(i));
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    // A file that could not be read stays known, so it is reported only once.
    if (it->second && !used.count(it->second)) {
      Mix_FreeChunk(it->second);
      it = chunks_.erase(it);
    } else {
      ++it;
    }
  }
}

int SdlMixerBackend::takeMixerChannel() {
  if (freeMixer_.empty()) {
    int want = allocated_ + kChannelGrowth;
    allocated_ = Mix_AllocateChannels(want);
    for (int m = want - 1; m >= want - kChannelGrowth; --m) freeMixer_.push_back(m);
  }
  int m = freeMixer_.back();
  freeMixer_.pop_back();
  return m;
}

SdlMixerBackend::ChannelState* SdlMixerBackend::find(Channel c) {
  auto it = channels_.find(c);
  return it == channels_.end() ? nullptr : &it->second;
}
const SdlMixerBackend::ChannelState* SdlMixerBackend::find(Channel c) const {
  auto it = channels_.find(c);
  return it == channels_.end() ? nullptr : &it->second;
}

void SdlMixerBackend::applyVolume(int mix, float volume) {
  Mix_Volume(mix, mixerVolume(volume));
}

AudioBackend::Channel SdlMixerBackend::openChannel() {
  Channel c = next_++;
  ChannelState s;
  s.mix = takeMixerChannel();
  Mix_HaltChannel(s.mix);
  applyVolume(s.mix, 1);
  channels_[c] = s;
  return c;
}

void SdlMixerBackend::closeChannel(Channel c) {
  ChannelState* s = find(c);
  if (!s) return;
  stop(c);
  for (OneShot& o : oneShots_)
    if (o.owner == c) o.owner = 0;
  freeMixer_.push_back(s->mix);
  channels_.erase(c);
}

bool SdlMixerBackend::streaming(Channel c) const {
  const ChannelState* s = find(c);
  return s && s->streamed;
}

void SdlMixerBackend::stopStream(ChannelState& s) {
  if (!s.streamed) return;
  Mix_HaltMusic();
  s.streamed = false;
  stream_.owner = 0;
}

bool SdlMixerBackend::playStreamed(Channel c, ChannelState& s, const AudioClip& clip, bool loop) {
  if (!loop || (stream_.owner != 0 && stream_.owner != c)) return false;
  std::error_code ec;
  auto size = std::filesystem::file_size(clip.file, ec);
  if (ec || size < kStreamBytes) return false;
  std::string file = clip.file.string();
  if (stream_.file != file) {
    Mix_HaltMusic();
    if (stream_.music) Mix_FreeMusic(stream_.music);
    stream_ = {};
    stream_.music = Mix_LoadMUS(file.c_str());
    if (!stream_.music) return false;  // decoded whole instead, which says what is wrong with it
    stream_.file = file;
  }
  Mix_VolumeMusic(mixerVolume(s.volume));
  if (Mix_PlayMusic(stream_.music, -1) != 0) return false;
  stream_.owner = c;
  s.streamed = true;
  return true;
}

void SdlMixerBackend::play(Channel c, const AudioClip& clip, bool loop, float volume) {
  ChannelState* s = find(c);
  if (!s) return;
  Mix_HaltChannel(s->mix);
  stopStream(*s);
  s->started = false;
  s->paused = false;
  s->loop = loop;
  s->volume = std::clamp(volume, 0.0f, 1.0f);
  s->chunk = nullptr;
  if (playStreamed(c, *s, clip, loop)) {
    s->started = true;
    s->mixerLooping = true;
    s->startedAt = SDL_GetTicks64();
    s->pausedFor = 0;
    if (suspended_) Mix_PauseMusic();
    return;
  }
  Mix_Chunk* ch = chunk(clip);
  s->chunk = ch;
  if (!ch) return;
  applyVolume(s->mix, s->volume);
  if (Mix_PlayChannel(s->mix, ch, loop ? -1 : 0) < 0) {
    log("cannot play sound " + clip.name + ": " + Mix_GetError());
    return;
  }
  s->started = true;
  s->mixerLooping = loop;
  s->startedAt = SDL_GetTicks64();
  s->pausedFor = 0;
  if (suspended_) Mix_Pause(s->mix);
}

SdlMixerBackend::OneShot* SdlMixerBackend::freeOneShot() {
  for (OneShot& o : oneShots_)
    if (!Mix_Playing(o.mix)) return &o;
  if (static_cast<int>(oneShots_.size()) < kMaxOneShots) {
    oneShots_.push_back({takeMixerChannel(), 0, 1, 0});
    return &oneShots_.back();
  }
  // All voices busy: the oldest one-shot has been heard the longest.
  return &*std::min_element(oneShots_.begin(), oneShots_.end(),
                            [](const OneShot& a, const OneShot& b) { return a.startedAt < b.startedAt; });
}

void SdlMixerBackend::playOneShot(Channel c, const AudioClip& clip, float volume) {
  ChannelState* s = find(c);
  if (!s) return;
  Mix_Chunk* ch = chunk(clip);
  if (!ch) return;
  OneShot* o = freeOneShot();
  Mix_HaltChannel(o->mix);
  o->owner = c;
  o->scale = std::clamp(volume, 0.0f, 1.0f);
  o->startedAt = SDL_GetTicks64();
  applyVolume(o->mix, o->scale * s->volume);
  if (Mix_PlayChannel(o->mix, ch, 0) < 0) {
    log("cannot play sound " + clip.name + ": " + Mix_GetError());
    o->owner = 0;
    return;
  }
  if (suspended_ || s->paused) Mix_Pause(o->mix);
}

void SdlMixerBackend::pause(Channel c) {
  ChannelState* s = find(c);
  if (!s || s->paused) return;
  s->paused = true;
  s->pausedAt = SDL_GetTicks64();
  Mix_Pause(s->mix);
  if (s->streamed) Mix_PauseMusic();
  for (OneShot& o : oneShots_)
    if (o.owner == c) Mix_Pause(o.mix);
}

void SdlMixerBackend::resume(Channel c) {
  ChannelState* s = find(c);
  if (!s || !s->paused) return;
  s->paused = false;
  s->pausedFor += SDL_GetTicks64() - s->pausedAt;
  if (suspended_) return;  // wake() brings it back
  Mix_Resume(s->mix);
  if (s->streamed) Mix_ResumeMusic();
  for (OneShot& o : oneShots_)
    if (o.owner == c) Mix_Resume(o.mix);
}

void SdlMixerBackend::stop(Channel c) {
  ChannelState* s = find(c);
  if (!s) return;
  Mix_HaltChannel(s->mix);
  stopStream(*s);
  s->started = false;
  s->paused = false;
  for (OneShot& o : oneShots_)
    if (o.owner == c) {
      Mix_HaltChannel(o.mix);
      o.owner = 0;
    }
}

void SdlMixerBackend::setVolume(Channel c, float volume) {
  ChannelState* s = find(c);
  if (!s) return;
  s->volume = std::clamp(volume, 0.0f, 1.0f);
  applyVolume(s->mix, s->volume);
  if (s->streamed) Mix_VolumeMusic(mixerVolume(s->volume));
  for (OneShot& o : oneShots_)
    if (o.owner == c) applyVolume(o.mix, o.scale * s->volume);
}

void SdlMixerBackend::setLoop(Channel c, bool loop) {
  ChannelState* s = find(c);
  if (!s || s->loop == loop) return;
  s->loop = loop;
  if (s->streamed) {
    // The stream cannot change its loop count either: it plays on once from where it is, then ends.
    if (loop || !s->mixerLooping || !Mix_PlayingMusic()) return;
    double at = Mix_GetMusicPosition(stream_.music);
    if (Mix_PlayMusic(stream_.music, 0) == 0) {
      if (at > 0) Mix_SetMusicPosition(at);
      if (s->paused || suspended_) Mix_PauseMusic();
    }
    s->mixerLooping = false;
    return;
  }
  if (!s->started || !s->chunk || !Mix_Playing(s->mix) || !s->mixerLooping || loop) return;
  // The mixer cannot change the loop count of a playing clip: let this pass of it end, then stop.
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&freq, &format, &channels)) return;
  unsigned long long bytesPerSecond =
      static_cast<unsigned long long>(freq) * static_cast<unsigned>(channels) * SDL_AUDIO_BITSIZE(format) / 8;
  unsigned long long lengthMs = bytesPerSecond ? s->chunk->alen * 1000ull / bytesPerSecond : 0;
  if (lengthMs == 0) return;
  unsigned long long now = SDL_GetTicks64();
  unsigned long long played = now - s->startedAt - s->pausedFor - (s->paused ? now - s->pausedAt : 0);
  Mix_ExpireChannel(s->mix, static_cast<int>(lengthMs - played % lengthMs));
  s->mixerLooping = false;
}

bool SdlMixerBackend::isPlaying(Channel c) const {
  const ChannelState* s = find(c);
  // A paused mixer channel still counts as playing to SDL_mixer, and Mix_Paused reads a pause made in the
  // first millisecond after SDL starts (its tick count still 0) as none: our own flags say it.
  return s && s->started && !s->paused && !suspended_ &&
         (s->streamed ? Mix_PlayingMusic() : Mix_Playing(s->mix));
}

int SdlMixerBackend::oneShotsPlaying(Channel c) const {
  int n = 0;
  for (const OneShot& o : oneShots_)
    if (o.owner == c && Mix_Playing(o.mix)) ++n;
  return n;
}

void SdlMixerBackend::update() {
  // Looping switched on while a clip played once: start it again, looping, the moment it ends.
  for (auto& [c, s] : channels_) {
    if (s.streamed && s.started && s.loop && !s.mixerLooping && !s.paused && !suspended_ &&
        !Mix_PlayingMusic() && Mix_PlayMusic(stream_.music, -1) == 0) {
      s.mixerLooping = true;
      s.startedAt = SDL_GetTicks64();
      s.pausedFor = 0;
      continue;
    }
    if (!s.started || !s.loop || s.mixerLooping || s.paused || suspended_ || !s.chunk || Mix_Playing(s.mix))
      continue;
    if (Mix_PlayChannel(s.mix, s.chunk, -1) >= 0) {
      s.mixerLooping = true;
      s.startedAt = SDL_GetTicks64();
      s.pausedFor = 0;
    }
  }
}

void SdlMixerBackend::suspend() {
  if (suspended_) return;
  suspended_ = true;
  Mix_Pause(-1);
  Mix_PauseMusic();
}

void SdlMixerBackend::wake() {
  if (!suspended_) return;
  suspended_ = false;
  for (auto& [c, s] : channels_) {
    if (s.paused) continue;
    Mix_Resume(s.mix);
    if (s.streamed) Mix_ResumeMusic();
    for (OneShot& o : oneShots_)
      if (o.owner == c) Mix_Resume(o.mix);
  }
  // One-shots whose source closed meanwhile finish on their own.
  for (OneShot& o : oneShots_)
    if (o.owner == 0) Mix_Resume(o.mix);
}

}  // namespace engine::sdl
