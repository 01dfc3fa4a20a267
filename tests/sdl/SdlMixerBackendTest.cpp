// The SDL_mixer sound device, on SDL's dummy audio driver (it plays in real time, in silence).
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/backend/sdl/SdlMixerBackend.h"
#include "sdl/SoftwareCanvas.h"
#include "sdl/WavFile.h"

using namespace engine;
using engine::sdl::SdlMixerBackend;
using kitchen_test::LogCapture;
using kitchen_test::writeWav;

namespace {

// Each test plays real WAV files through a mixer of its own. Playback runs in real time, so checks
// that depend on a clip ending have to wait, while the others use clips long enough not to end
// during the test.
class MixerTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, since the tests only read these files. The process id in the
  // directory name keeps test programs running at the same time from deleting each other's files.
  static void SetUpTestSuite() {
    dir_ = std::filesystem::temp_directory_path() / ("kitchen_mixer_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    writeWav(dir_ / "short.wav", 0.1);
    writeWav(dir_ / "long.wav", 5);
    writeWav(dir_ / "music.wav", 7);  // above the size that is streamed rather than decoded
    writeWav(dir_ / "music2.wav", 7);
    std::ofstream(dir_ / "broken.wav") << "RIFF but not really";
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }

  void SetUp() override {
    // The final 0 keeps a driver already set in the environment. This has to come before open,
    // because SDL reads the variable when it starts audio.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // never a real sound card in tests
    mixer = SdlMixerBackend::open();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use mixer
    // without checking it.
    ASSERT_NE(mixer, nullptr);
  }
  // Builds a clip from a bare name: "long" becomes long.wav in the suite's directory. The file
  // need not exist, which the test of bad files relies on.
  AudioClip clip(const char* name) { return {name, dir_ / (std::string(name) + ".wav"), 0}; }

  /// Waits (calling update as a frame would) until `done` holds; false after two seconds.
  template <class F>
  bool eventually(F done) {
    // 200 rounds of 10 ms make the two seconds. The condition is tested after update and before
    // the sleep, so one that already holds returns without waiting.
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
  // The clip lasts 0.1 seconds, so after this wait the looped channel would have ended long ago if
  // it had played only once.
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_TRUE(mixer->isPlaying(looped));
  mixer->setLoop(looped, false);
  // The pass under way still plays to its end, so this has to be polled and not checked at once.
  EXPECT_TRUE(eventually([&] { return !mixer->isPlaying(looped); })) << "looping switched off ends it";
}

TEST_F(MixerTest, LoopingSwitchedOnWhilePlayingKeepsItGoing) {
  auto c = mixer->openChannel();
  mixer->play(c, clip("short"), false, 1);
  mixer->setLoop(c, true);
  // Three times the clip's length: without the loop set after play, the channel would be silent by
  // now.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(eventually([&] { return mixer->isPlaying(c); }));
}

// One-shots are counted apart from the clip started by play, yet they belong to a channel: both
// stop and closeChannel end them.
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
  // Forty is well above the 8 channels SDL_mixer starts with, so the backend has to ask for more
  // as they are needed.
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
  // Had the closed channels kept their places, opening forty more could raise the count taken
  // before.
  for (int i = 0; i < 40; ++i) mixer->openChannel();
  EXPECT_EQ(mixer->mixerChannels(), before);
}

// There are two kinds of pause: the game's, on one channel, and the window's, on all of them. wake
// may undo only the second, so a channel the game paused stays silent until its own resume.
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

// A clip is streamed when it is long, looped and no other channel holds the stream; otherwise it
// is decoded whole. The test walks through each of these conditions and then repeats the pause and
// suspend rules on the stream.
TEST_F(MixerTest, LongLoopedClipsStreamOneAtATimeAndBehaveAsDecodedOnes) {
  auto music = mixer->openChannel(), other = mixer->openChannel();
  mixer->play(music, clip("music"), true, 0.5f);
  EXPECT_TRUE(mixer->streaming(music));
  EXPECT_EQ(mixer->decodedCount(), 0u) << "the music is not decoded whole";
  EXPECT_TRUE(mixer->isPlaying(music));
  mixer->play(other, clip("music2"), true, 1);
  EXPECT_FALSE(mixer->streaming(other)) << "the stream is taken: decoded as any other";
  EXPECT_TRUE(mixer->isPlaying(other));
  // The same file that is streaming on the other channel is decoded here, because it does not
  // loop.
  mixer->play(other, clip("music"), false, 1);
  EXPECT_FALSE(mixer->streaming(other)) << "played once it is decoded";

  mixer->pause(music);
  EXPECT_FALSE(mixer->isPlaying(music));
  mixer->suspend();
  mixer->wake();
  EXPECT_FALSE(mixer->isPlaying(music)) << "waking keeps the game's pause";
  mixer->resume(music);
  EXPECT_TRUE(mixer->isPlaying(music));
  mixer->suspend();
  EXPECT_FALSE(mixer->isPlaying(music));
  mixer->wake();
  EXPECT_TRUE(mixer->isPlaying(music));
  mixer->setVolume(music, 0.25f);
  mixer->setLoop(music, false);
  EXPECT_TRUE(mixer->isPlaying(music)) << "looping switched off lets this pass play on";

  mixer->stop(music);
  EXPECT_FALSE(mixer->isPlaying(music));
  EXPECT_FALSE(mixer->streaming(music));
  // This clip was decoded earlier in the test, but with the stream free and looping on it is
  // streamed all the same.
  mixer->play(other, clip("music2"), true, 1);
  EXPECT_TRUE(mixer->streaming(other)) << "a stopped stream is free for another channel";
  mixer->closeChannel(other);
  // Dropping unused sounds after the close must leave the mixer able to start a stream again from
  // the file.
  mixer->releaseUnused();
  mixer->play(music, clip("music"), true, 1);
  EXPECT_TRUE(mixer->streaming(music));
  EXPECT_TRUE(mixer->isPlaying(music));
}

TEST_F(MixerTest, BadSoundFilesAreReportedOnceAndPlayNothing) {
  LogCapture logs;
  auto c = mixer->openChannel();
  for (const char* name : {"broken", "missing"}) {
    // Each bad file is asked for twice, once as a clip and once as a one-shot, yet may be logged
    // only once, so the failure has to be remembered.
    mixer->play(c, clip(name), true, 1);
    mixer->playOneShot(c, clip(name), 1);
    EXPECT_FALSE(mixer->isPlaying(c));
    EXPECT_EQ(mixer->oneShotsPlaying(c), 0);
    EXPECT_EQ(logs.count(std::string(name) + ".wav"), 1) << name;
  }
  // The same channel must still play a good clip after the failures.
  mixer->play(c, clip("long"), false, 1);
  EXPECT_TRUE(mixer->isPlaying(c));
}

/// Sets an environment variable for one scope, then puts back what was there.
class ScopedEnv {
 public:
  // A null value unsets the variable for the scope. The name is kept as a pointer, not copied, so
  // it must outlive the object; string literals do.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string because the setenv or unsetenv below may invalidate what getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  // A copy would put the old value back a second time, possibly over a newer one.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  // Empty when the variable was not set, which differs from set to an empty string: the destructor
  // then removes it.
  std::optional<std::string> old_;
};

// The game opens the device on a thread of its own while the main thread reads SDL's hints, so the
// attempt must leave them alone whichever way it goes; the dummy driver takes over when the device
// fails and the game still hears (silently) every clip for its length.
TEST(MixerOpening, FallsBackToTheDummyDriverWithoutTouchingHintsOffTheMainThread) {
  struct Case {
    const char* driver;      // SDL_AUDIODRIVER
    const char* diskFile;    // SDL_DISKAUDIOFILE: where the "disk" driver writes (here: where it cannot)
    const char* logged;      // the log line, or nullptr for none
    bool hintsOnMainThread;  // the dummy driver is only reachable by hint, set by finishOpen
  };
  const Case cases[] = {
      {"dummy", nullptr, nullptr, false},
      // A driver that starts but whose device will not open, as ALSA does on a machine without a card.
      {"disk", "/nonexistent/kitchen/sound.raw", "): sounds play silently", false},
      // No driver starts at all.
      {"nosuchdriver", nullptr,
       "no sound device (Audio target 'nosuchdriver' not available): sounds play silently", true},
  };
  auto dir = std::filesystem::temp_directory_path() / ("kitchen_mixer_open_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  writeWav(dir / "tone.wav", 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    // Both are restored at the end of each round, so one case's driver does not leak into the
    // next.
    ScopedEnv driver("SDL_AUDIODRIVER", c.driver), disk("SDL_DISKAUDIOFILE", c.diskFile);
    int hintChanges = 0;
    // Without captures the lambda converts to the plain function pointer SDL wants; the counter
    // reaches it through the user data pointer.
    SDL_HintCallback counter = [](void* n, const char*, const char*, const char*) {
      ++*static_cast<int*>(n);
    };
    SDL_AddHintCallback(SDL_HINT_AUDIODRIVER, counter, &hintChanges);
    hintChanges = 0;  // adding the callback calls it once
    SdlMixerBackend::Attempt attempt;
    // Joined at once, so the main thread reads attempt and hintChanges only after the other thread
    // is done with them.
    std::thread([&] { attempt = SdlMixerBackend::attemptOpen(); }).join();
    EXPECT_EQ(hintChanges, 0) << "the attempt set a hint";
    LogCapture logs;
    SdlMixerBackend::Opened opened = SdlMixerBackend::finishOpen(std::move(attempt));
    // SDL finds the callback by the same name, function and pointer it was added with. It must go
    // before hintChanges leaves scope, or a later hint change would write to a dead variable.
    SDL_DelHintCallback(SDL_HINT_AUDIODRIVER, counter, &hintChanges);
    EXPECT_EQ(hintChanges > 0, c.hintsOnMainThread);
    // No hint was set beforehand, so SDL_GetHint falls back to the environment variable of the
    // same name, which holds the case's driver.
    EXPECT_EQ(SDL_GetHint(SDL_HINT_AUDIODRIVER), std::string(c.driver)) << "the hint is back as it was";
    EXPECT_TRUE(logs.lines.empty()) << "finishOpen only returns its line";
    if (c.logged) {
      EXPECT_NE(opened.message.find(c.logged), std::string::npos) << opened.message;
      // rfind with position 0 can match only at the start, so this checks the beginning of the
      // message, while the find above accepts its text anywhere.
      EXPECT_EQ(opened.message.rfind("no sound device (", 0), 0u) << opened.message;
    } else {
      EXPECT_EQ(opened.message, "");
    }
    ASSERT_NE(opened.mixer, nullptr);
    // Holds for all three cases, whether the dummy driver was asked for or took over.
    EXPECT_EQ(opened.mixer->driver(), "dummy");
    auto ch = opened.mixer->openChannel();
    opened.mixer->play(ch, {"tone", dir / "tone.wav", 5}, false, 1);
    EXPECT_TRUE(opened.mixer->isPlaying(ch));
    // Destroyed by hand so that the next line can see audio shut down, and so that the next case
    // starts SDL's audio afresh with its own driver.
    opened.mixer.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "closing the mixer stops the audio it started";
  }
  std::filesystem::remove_all(dir);
}

// No channel is opened in this test, so 99 cannot be a valid one. The calls must do nothing, and
// isPlaying must answer false.
TEST_F(MixerTest, UnknownChannelsAreIgnored) {
  mixer->play(99, clip("long"), false, 1);
  mixer->setVolume(99, 0.5f);
  mixer->closeChannel(99);
  EXPECT_FALSE(mixer->isPlaying(99));
}

}  // namespace
