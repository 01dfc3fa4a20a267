// The SDL_mixer sound device, on SDL's dummy audio driver (it plays in real time, in silence).
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/backend/sdl/SdlMixerBackend.h"
#include "sdl/SoftwareCanvas.h"

using namespace engine;
using engine::sdl::SdlMixerBackend;
using kitchen_test::LogCapture;

namespace {

/// A mono 16-bit tone of `seconds`.
void writeWav(const std::filesystem::path& file, double seconds) {
  const int rate = 22050;
  const auto samples = static_cast<uint32_t>(seconds * rate);
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  for (uint32_t i = 0; i < samples; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
}

class MixerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::filesystem::temp_directory_path() / ("kitchen_mixer_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    writeWav(dir_ / "short.wav", 0.1);
    writeWav(dir_ / "long.wav", 5);
    std::ofstream(dir_ / "broken.wav") << "RIFF but not really";
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }

  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // never a real sound card in tests
    mixer = SdlMixerBackend::open();
    ASSERT_NE(mixer, nullptr);
  }
  AudioClip clip(const char* name) { return {name, dir_ / (std::string(name) + ".wav"), 0}; }

  /// Waits (calling update as a frame would) until `done` holds; false after two seconds.
  template <class F>
  bool eventually(F done) {
    for (int i = 0; i < 200; ++i) {
      mixer->update();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  static inline std::filesystem::path dir_;
  std::unique_ptr<SdlMixerBackend> mixer;
};

TEST_F(MixerTest, PauseResumeAndStopAreSeenByIsPlaying) {
  auto c = mixer->openChannel();
  EXPECT_FALSE(mixer->isPlaying(c));
  mixer->play(c, clip("long"), false, 1);
  EXPECT_TRUE(mixer->isPlaying(c));
  mixer->pause(c);
  EXPECT_FALSE(mixer->isPlaying(c)) << "a paused channel is not playing";
  mixer->resume(c);
  EXPECT_TRUE(mixer->isPlaying(c));
  mixer->stop(c);
  EXPECT_FALSE(mixer->isPlaying(c));
}

TEST_F(MixerTest, AClipEndsUnlessItLoops) {
  auto once = mixer->openChannel(), looped = mixer->openChannel();
  mixer->play(once, clip("short"), false, 1);
  mixer->play(looped, clip("short"), true, 1);
  EXPECT_TRUE(eventually([&] { return !mixer->isPlaying(once); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_TRUE(mixer->isPlaying(looped));
  mixer->setLoop(looped, false);
  EXPECT_TRUE(eventually([&] { return !mixer->isPlaying(looped); })) << "looping switched off ends it";
}

TEST_F(MixerTest, LoopingSwitchedOnWhilePlayingKeepsItGoing) {
  auto c = mixer->openChannel();
  mixer->play(c, clip("short"), false, 1);
  mixer->setLoop(c, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(eventually([&] { return mixer->isPlaying(c); }));
}

TEST_F(MixerTest, OneShotsOverlapAndFollowTheirChannel) {
  auto a = mixer->openChannel(), b = mixer->openChannel();
  mixer->playOneShot(a, clip("long"), 1);
  mixer->playOneShot(a, clip("long"), 0.5f);
  mixer->playOneShot(b, clip("long"), 1);
  EXPECT_EQ(mixer->oneShotsPlaying(a), 2);
  EXPECT_FALSE(mixer->isPlaying(a)) << "one-shots are not the channel's clip";
  mixer->stop(a);
  EXPECT_EQ(mixer->oneShotsPlaying(a), 0);
  EXPECT_EQ(mixer->oneShotsPlaying(b), 1) << "another channel's one-shot goes on";
  mixer->closeChannel(b);
  EXPECT_EQ(mixer->oneShotsPlaying(b), 0);
}

TEST_F(MixerTest, ManyChannelsEachPlayOnTheirOwn) {
  std::vector<AudioBackend::Channel> channels;
  for (int i = 0; i < 40; ++i) {
    channels.push_back(mixer->openChannel());
    mixer->play(channels.back(), clip("long"), false, 1);
  }
  for (auto c : channels) EXPECT_TRUE(mixer->isPlaying(c));
  mixer->stop(channels[3]);
  EXPECT_FALSE(mixer->isPlaying(channels[3]));
  EXPECT_TRUE(mixer->isPlaying(channels[4]));
  // Closed channels' mixer channels are reused rather than growing the mixer.
  int before = mixer->mixerChannels();
  for (auto c : channels) mixer->closeChannel(c);
  for (int i = 0; i < 40; ++i) mixer->openChannel();
  EXPECT_EQ(mixer->mixerChannels(), before);
}

TEST_F(MixerTest, SuspendingTheWindowKeepsWhatTheGamePaused) {
  auto paused = mixer->openChannel(), playing = mixer->openChannel();
  mixer->play(paused, clip("long"), false, 1);
  mixer->play(playing, clip("long"), false, 1);
  mixer->pause(paused);
  mixer->suspend();
  EXPECT_FALSE(mixer->isPlaying(playing));
  mixer->wake();
  EXPECT_TRUE(mixer->isPlaying(playing));
  EXPECT_FALSE(mixer->isPlaying(paused));
  mixer->resume(paused);
  EXPECT_TRUE(mixer->isPlaying(paused));
}

TEST_F(MixerTest, BadSoundFilesAreReportedOnceAndPlayNothing) {
  LogCapture logs;
  auto c = mixer->openChannel();
  for (const char* name : {"broken", "missing"}) {
    mixer->play(c, clip(name), true, 1);
    mixer->playOneShot(c, clip(name), 1);
    EXPECT_FALSE(mixer->isPlaying(c));
    EXPECT_EQ(mixer->oneShotsPlaying(c), 0);
    EXPECT_EQ(logs.count(std::string(name) + ".wav"), 1) << name;
  }
  mixer->play(c, clip("long"), false, 1);
  EXPECT_TRUE(mixer->isPlaying(c));
}

TEST_F(MixerTest, UnknownChannelsAreIgnored) {
  mixer->play(99, clip("long"), false, 1);
  mixer->setVolume(99, 0.5f);
  mixer->closeChannel(99);
  EXPECT_FALSE(mixer->isPlaying(99));
}

}  // namespace
