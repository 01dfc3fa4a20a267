// The window loop and the screenshot, end to end on SDL's offscreen driver and the software renderer.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

#include <unistd.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/sdl/SdlMixerBackend.h"
#include "engine/backend/sdl/SdlRunner.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/HeadlessAudioBackend.h"
#include "engine/runtime/HeadlessDevice.h"
#include "engine/runtime/SceneManager.h"
#include "sdl/SoftwareCanvas.h"
#include "sdl/WavFile.h"

using namespace engine;
using kitchen_test::near;
using kitchen_test::nearWithin;
using kitchen_test::Rgb;

namespace {
// These tests run the SDL runner against a real Engine loaded with fixture content, then judge it
// by what it leaves behind: exit status, frame count, the pixels of a written PNG, and which
// backends the engine holds. RunnerTest builds a fresh engine for each test; the callback given to
// takeScreenshot or runWindow loads the first scene, and its result decides between success and
// status 1. Values that exist only while the window runs are gathered in callbacks and checked
// after it returns. The last test starts the game executable instead and shares the same pixel
// check.
const std::filesystem::path kContent = std::filesystem::path(KITCHEN_TEST_DATA) / "sdl" / "content";

// At 480×270 the camera shows 25 pixels per unit: world (x, y) is pixel (240 + 25x, 135 - 25y), y down.
constexpr int kWidth = 480, kHeight = 270;
const Rgb kTomato{232, 54, 42}, kSky{140, 209, 242};

// The process id keeps test processes running side by side out of each other's files. Only the
// base folder is created, not folders inside `name`, and the unwritable screenshot path below
// depends on that.
std::filesystem::path scratch(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("kitchen_sdl_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir / name;
}

// Owns one decoded picture. `surface` stays null when loading or conversion fails, and the pixel
// readers don't check it, so test it before calling them.
struct Picture {
  SDL_Surface* surface = nullptr;
  explicit Picture(const std::filesystem::path& file) {
    if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
      // With one known 32-bit format, each pixel can be read as a single Uint32 whatever the
      // file's own format was.
      surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Picture() { SDL_FreeSurface(surface); }
  /// SDL's own coordinates here: y down from the top row, as a picture viewer shows it.
  Rgb at(int x, int y) const {
    // The pitch counts bytes and may include padding, so rows are stepped by pitch / 4 pixels, not
    // by the width.
    auto* p = static_cast<Uint32*>(surface->pixels) + y * (surface->pitch / 4) + x;
    Uint8 r, g, b;
    SDL_GetRGB(*p, surface->format, &r, &g, &b);
    return {r, g, b};
  }
  // Samples every third pixel both ways, 160 × 90 points of a 480 × 270 picture: plenty to tell a
  // drawn scene from a blank one.
  int distinctColours() const {
    std::set<Uint32> seen;
    for (int y = 0; y < surface->h; y += 3)
      for (int x = 0; x < surface->w; x += 3)
        seen.insert(static_cast<Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x]);
    return static_cast<int>(seen.size());
  }
};

/// The fixture scene: a floor, a tomato at (-4, 1), and a half-transparent one at (4, 1) turned by 30°.
void expectFixtureScene(const std::filesystem::path& png) {
  // Declared before the picture so that it is destroyed after it, and the surface is freed while
  // the session still stands.
  engine::sdl::SdlSession session({0, true});
  Picture pic(png);
  // A failed ASSERT leaves only this helper, not the calling test, so callers make it their last
  // step.
  ASSERT_NE(pic.surface, nullptr) << IMG_GetError();
  ASSERT_EQ(pic.surface->w, kWidth);
  ASSERT_EQ(pic.surface->h, kHeight);
  EXPECT_GT(pic.distinctColours(), 20) << "the picture is not empty";
  // World (-4, 1) is pixel (240 - 100, 135 - 25) = (140, 110); the probe sits two rows below that
  // centre.
  EXPECT_PRED2(near, pic.at(140, 112), kTomato) << pic.at(140, 112);
  EXPECT_PRED2(near, pic.at(5, 5), kSky) << pic.at(5, 5);
  // World x = 4 is pixel 340. Half tomato over half sky gives (186, 131, 142), checked with a
  // wider tolerance than the opaque colours.
  Rgb pale = pic.at(340, 112);
  EXPECT_PRED3(nearWithin, pale, (Rgb{(232 + 140) / 2, (54 + 209) / 2, (42 + 242) / 2}), 16) << pale;
  // Row 210 is world y = (135 - 210) / 25 = -3. Only the order of the channels and a strong red
  // are required, not an exact colour.
  Rgb floor = pic.at(240, 210);
  EXPECT_TRUE(floor.r > floor.g && floor.g > floor.b && floor.r > 170) << floor;
}

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 0 leaves a driver already chosen in the environment in place.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // never a real window in tests
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    EngineConfig config;
    config.contentDir = kContent;
    engine = std::make_unique<Engine>(config);
    ASSERT_TRUE(engine->scenes().loadBuildList());
  }
  std::unique_ptr<Engine> engine;
};

TEST_F(RunnerTest, TheScreenshotShowsTheScene) {
  auto png = scratch("inprocess.png");
  engine::sdl::ScreenshotOptions options{png, kWidth, kHeight};
  int status = engine::sdl::takeScreenshot(*engine, options, [&] {
    if (!engine->scenes().loadNow("Fixture")) return false;
    engine->frame(1.0f / 60);
    return true;
  });
  ASSERT_EQ(status, 0);
  EXPECT_FLOAT_EQ(engine->camera().screenWidth(), kWidth);
  expectFixtureScene(png);
}

TEST_F(RunnerTest, AFailedRunStillLeavesItsPictureButFails) {
  auto png = scratch("failed.png");
  // Clears any leftover, so that the file existing afterwards proves this run wrote it.
  std::filesystem::remove(png);
  EXPECT_EQ(engine::sdl::takeScreenshot(*engine, {png, 64, 32}, [] { return false; }), 1);
  EXPECT_TRUE(std::filesystem::exists(png));
  // Capturing starts after the first run, so the count below covers only the second.
  kitchen_test::LogCapture logs;
  // The callback succeeds here, so the status of 1 can only come from the missing folder.
  EXPECT_EQ(engine::sdl::takeScreenshot(*engine, {scratch("no/such/dir/x.png"), 64, 32}, [] { return true; }),
            1);
  EXPECT_EQ(logs.count("cannot write the screenshot"), 1);
}

TEST_F(RunnerTest, TheWindowRunsFramesAndGivesTheServicesBack) {
  engine::sdl::WindowOptions options;
  options.width = 320;
  options.height = 200;
  options.softwareRenderer = true;
  options.exitAfterFrames = 3;
  int status = engine::sdl::runWindow(*engine, options, [&] { return engine->scenes().loadNow("Fixture"); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(engine->clock().frameCount(), 3u);
  // The camera keeps its design width of 480 / 25 = 19.2 units. At 320 × 200 that makes 19.2 × 200
  // / 320 = 12 units of height, hence the half height of 6 below.
  EXPECT_FLOAT_EQ(engine->camera().screenWidth(), 320);
  EXPECT_FLOAT_EQ(engine->camera().screenHeight(), 200);
  // 16:10 is taller than the design's 16:9: the camera shows more above and below.
  EXPECT_FLOAT_EQ(engine->camera().halfHeight(), 6.0f);
  // The pointer form of dynamic_cast gives null for any other type, so these two checks prove the
  // headless services are back in place.
  EXPECT_NE(dynamic_cast<HeadlessAudioBackend*>(&engine->audio().backend()), nullptr);
  EXPECT_NE(dynamic_cast<HeadlessDevice*>(&engine->device().backend()), nullptr);
}

TEST_F(RunnerTest, TheGameQuittingEndsTheWindow) {
  engine::sdl::WindowOptions options;
  options.softwareRenderer = true;
  options.sound = false;
  int status = engine::sdl::runWindow(*engine, options, [&] {
    engine->device().quit();
    return true;
  });
  EXPECT_EQ(status, 0);
  // Quitting is asked for before the loop begins; one frame may still run, but no more.
  EXPECT_LE(engine->clock().frameCount(), 1u);
}

TEST_F(RunnerTest, AFirstSceneThatFailsEndsTheWindowWithAnError) {
  engine::sdl::WindowOptions options;
  options.softwareRenderer = true;
  options.sound = false;
  EXPECT_EQ(engine::sdl::runWindow(*engine, options, [] { return false; }), 1);
  EXPECT_EQ(engine->clock().frameCount(), 0u);
}

// The sound device opens on a thread of its own while the first scene starts on the headless one; when it
// takes over, what played goes on there as it was, and nothing already heard is heard again.
TEST_F(RunnerTest, TheSoundDeviceTakesOverPlayingSourcesAfterTheFirstFrame) {
  auto dir = scratch("sounds");
  std::filesystem::create_directories(dir);
  kitchen_test::writeWav(dir / "loop.wav", 0.1);
  // Long enough to have plenty left at the swap, so a wrongly repeated one-shot would show up as a
  // second busy channel.
  kitchen_test::writeWav(dir / "long.wav", 5);
  auto loopClip = std::make_shared<AudioClip>(AudioClip{"loop", dir / "loop.wav", 0.1f});
  auto longClip = std::make_shared<AudioClip>(AudioClip{"long", dir / "long.wav", 5});

  engine::sdl::WindowOptions options;
  options.width = 160;
  options.height = 90;
  options.softwareRenderer = true;
  // Set by the first-scene callback and read by afterFrame, which is why it is declared outside
  // both.
  AudioSource* speaker = nullptr;
  bool startedHeadless = false;
  int frames = 0, framesOnMixer = 0, mixerFrom = 0;
  // -1 means never measured, which differs from a real reading of 0.
  int mixerChannelsPlaying = -1, loopVolume = -1;
  bool playingAfterTheSwap = false, stillLooping = false;
  constexpr int kGiveUpAfter = 600;  // frames (about ten seconds) without the sound device
  constexpr int kWatchFor = 20;      // frames on the sound device: the 0.1 s loop comes round three times
  // Waits for the mixer backend, takes its readings on the first frame that has it, and quits on
  // the twentieth. The readings must be taken here, because by the time runWindow returns the
  // headless backend is back.
  options.afterFrame = [&] {
    ++frames;
    if (!dynamic_cast<sdl::SdlMixerBackend*>(&engine->audio().backend())) {
      // Without this a sound device that never opens would hang the test; quitting lets the
      // assertion on framesOnMixer fail instead.
      if (frames >= kGiveUpAfter) engine->device().quit();
      return;
    }
    if (++framesOnMixer == 1) {
      mixerFrom = frames;
      playingAfterTheSwap = speaker->isPlaying();
      mixerChannelsPlaying = Mix_Playing(-1);
      // Passing -1 to Mix_AllocateChannels and as the volume to Mix_Volume only queries, so
      // looking changes nothing.
      for (int m = 0; m < Mix_AllocateChannels(-1); ++m)
        if (Mix_Playing(m)) loopVolume = Mix_Volume(m, -1);
    } else if (framesOnMixer == kWatchFor) {
      stillLooping = speaker->isPlaying();
      engine->device().quit();
    }
  };
  int status = engine::sdl::runWindow(*engine, options, [&] {
    startedHeadless = dynamic_cast<HeadlessAudioBackend*>(&engine->audio().backend()) != nullptr;
    if (!engine->scenes().loadNow("Fixture")) return false;
    speaker = engine->world().createObject("Speaker")->addComponent<AudioSource>();
    speaker->setClip(loopClip);
    speaker->setLoop(true);
    // A volume other than full shows whether the setting was carried across to the mixer.
    speaker->setVolume(0.3f);
    speaker->play();
    speaker->playOneShot(longClip);  // would still sound on the mixer if it were played again there
    return true;
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(startedHeadless) << "the first scene waited for the sound device";
  // Fatal, because the readings checked after it keep their starting values if the swap never
  // happened.
  ASSERT_GT(framesOnMixer, 0) << "the sound device never took over";
  // The callback runs after a frame, so the first one must still see the headless backend and the
  // swap can show at frame 2 at the earliest.
  EXPECT_GE(mixerFrom, 2) << "the sound device took over before the first frame was shown";
  EXPECT_TRUE(playingAfterTheSwap);
  EXPECT_EQ(mixerChannelsPlaying, 1) << "only the loop plays on the sound device, not the one-shot again";
  // Every voice plays at the mix limiter's headroom below its volume.
  EXPECT_EQ(loopVolume, static_cast<int>(0.3f * engine::MixLimiter::kHeadroom * MIX_MAX_VOLUME + 0.5f));
  EXPECT_TRUE(stillLooping);
  EXPECT_NE(dynamic_cast<HeadlessAudioBackend*>(&engine->audio().backend()), nullptr);
}

// However the window ends, the thread that opens the sound device is joined and what it opened is closed
// again (an audio subsystem left started would keep SDL from shutting down).
TEST_F(RunnerTest, EveryWayOutOfTheWindowClosesTheSoundDevice) {
  struct Case {
    const char* name;
    int exitAfterFrames;
    std::function<bool(Engine&)> firstScene;
    int status;
  };
  // Pushes the event SDL itself sends when the last window closes. It is called from inside the
  // first-scene callback, once runWindow is under way, so the event is already queued when the
  // loop starts.
  auto closeWindow = [] {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  };
  const Case cases[] = {
      {"the first scene fails", 0, [](Engine&) { return false; }, 1},
      {"the window closes before the first frame", 0,
       [&](Engine& e) {
         closeWindow();
         return e.scenes().loadNow("Fixture");
       },
       0},
      {"the game quits", 0,
       [](Engine& e) {
         // The load still succeeds after the quit, so this row ends with status 0 and not as a
         // failed first scene.
         e.device().quit();
         return e.scenes().loadNow("Fixture");
       },
       0},
      {"the first frame was the last", 1, [](Engine& e) { return e.scenes().loadNow("Fixture"); }, 0},
  };
  // All rows share one engine, so each later row also shows that the run before it left the engine
  // usable.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::sdl::WindowOptions options;
    options.width = 160;
    options.height = 90;
    options.softwareRenderer = true;
    options.exitAfterFrames = c.exitAfterFrames;
    EXPECT_EQ(engine::sdl::runWindow(*engine, options, [&] { return c.firstScene(*engine); }), c.status);
    EXPECT_NE(dynamic_cast<HeadlessAudioBackend*>(&engine->audio().backend()), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // A mask of 0 asks for every subsystem still started, where the line above singles out audio.
    EXPECT_EQ(SDL_WasInit(0), 0u) << "SDL shut down";
  }
}

TEST(KitchenScreenshot, TheGameExecutableDrawsTheFixtureScene) {
  auto png = scratch("kitchen.png");
  std::filesystem::remove(png);
  std::ostringstream cmd;
  // Single quotes keep paths with spaces whole in the shell, and the settings path points into the
  // scratch folder so the run uses a file of its own.
  cmd << "'" << KITCHEN_EXE << "' --content '" << kContent.string() << "' --scene Fixture --size " << kWidth
      << "x" << kHeight << " --screenshot '" << png.string() << "' --settings '"
      << scratch("settings.json").string() << "'";
  // The result is the raw wait status, not the exit code; zero means the game exited normally with
  // code 0.
  int status = std::system(cmd.str().c_str());
  ASSERT_EQ(status, 0) << cmd.str();
  expectFixtureScene(png);
}

}  // namespace
