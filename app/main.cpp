// The game's executable: reads the flags, picks the backends and runs the frame loop.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/CommandLine.h"
#include "app/ContentTools.h"
#include "engine/backend/sdl/SdlPictureDecoder.h"
#include "engine/backend/sdl/SdlRunner.h"
#include "engine/core/Trace.h"
#include "engine/harness/HarnessTypes.h"
#include "engine/harness/ScriptRunner.h"
#include "engine/platform/Device.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/LogFile.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/GameTypes.h"
#include "game/services/ServerIconAD.h"

namespace fs = std::filesystem;

namespace {

constexpr int kUsageError = 2;
constexpr const char* kFirstFrameLine = "first frame shown\n";  // --exit-after-first-frame, on stdout
constexpr float kHeadlessWidth = 1920, kHeadlessHeight = 1080;
// Simulated time outruns the clock many times over: a request's answer would come seconds of game time
// late, later still on a loaded machine. Such runs wait this long (real time) for each request instead.
constexpr float kHeadlessAnswerHold = 5;

// A folder counts as content if it holds a build.json. With the error code overload, a missing or
// unreadable path gives false and does not throw.
bool isContentDir(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "build.json", ec);
}

fs::path executableDir(const char* argv0) {
  std::error_code ec;
  // On Linux this link leads to the running program wherever it was started from. Where it cannot
  // be read, the path is built from argv[0] and the current folder.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) self = fs::absolute(argv0, ec);
  return self.parent_path();
}

/// `content/` beside the executable (an installed game), else the source tree it was built from.
fs::path findContent(const app::CommandLine& flags, const char* argv0) {
  // A folder given by flag is returned untested and without falling back to the others; main tests
  // the result, so a mistyped path is reported.
  if (!flags.content.empty()) return flags.content;
  fs::path beside = executableDir(argv0) / "content";
  if (isContentDir(beside)) return beside;
  return fs::path(KITCHEN_SOURCE_DIR) / "content";
}

// 4194304 bytes; a script of exactly this size is still accepted.
constexpr std::uintmax_t kMaxScriptBytes = 4 * 1024 * 1024;

/// A playthrough script: a regular file (a folder would read as an empty script that passes), not
/// larger than any script a person writes. False with `error` set.
bool readScript(const fs::path& file, std::string& out, std::string& error) {
  std::error_code ec;
  auto status = fs::status(file, ec);
  if (ec || !fs::exists(status)) {
    error = "cannot read the script " + file.string();
    return false;
  }
  if (!fs::is_regular_file(status)) {
    error = "the script " + file.string() + " is not a file";
    return false;
  }
  // The size is asked for before `ec` is read, so a failed query is refused as well.
  if (fs::file_size(file, ec) > kMaxScriptBytes || ec) {
    error = "the script " + file.string() + " is larger than 4 MB";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the script " + file.string();
    return false;
  }
  std::stringstream ss;
  // Inserting an empty file sets the stream's fail bit, but str() still gives the empty text and
  // the function succeeds.
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

/// A release build's window writes its log lines to kitchen.log beside the settings file in use rather
/// than hundreds of lines to the terminal (--verbose: to both). Tools and debug builds keep stderr, and
/// so does a window whose settings file is no file at all (--settings /dev/null).
std::FILE* openLogFile(const app::CommandLine& flags, const fs::path& settingsFile) {
#ifdef NDEBUG
  if (flags.mode != app::CommandLine::Mode::Window || settingsFile.empty()) return nullptr;
  std::error_code ec;
  auto status = fs::status(settingsFile, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) return nullptr;
  std::FILE* f = engine::openLogFile(engine::logFileBeside(settingsFile));
  if (!f) return nullptr;
  engine::setLogFile(f);
  engine::setLogToStderr(flags.verbose);
  return f;
#else
  (void)flags;
  (void)settingsFile;
  return nullptr;
#endif
}

bool loadFirstScene(engine::Engine& e, const std::string& scene) {
  auto& scenes = e.scenes();
  // A scene given by name skips the build list's first entry; an empty name means entry 0.
  if (!scene.empty()) return scenes.loadNow(scene);
  const engine::BuildEntry* first = scenes.entry(0);
  if (!first) {
    std::fprintf(stderr, "the build list has no scenes\n");
    return false;
  }
  return scenes.loadNow(first->name);
}

int runHeadless(engine::Engine& e, const app::CommandLine& flags) {
  std::string text, error;
  if (!readScript(flags.script, text, error)) {
    std::fprintf(stderr, "kitchen: %s\n", error.c_str());
    return kUsageError;
  }
  e.camera().setScreenSize(kHeadlessWidth, kHeadlessHeight);
  e.http().holdForAnswers(kHeadlessAnswerHold);
  engine::ScriptRunner runner(e);
  engine::ScriptResult result = runner.load(text, flags.script);
  if (!result.passed()) {
    std::fprintf(stderr, "%s: %s\n", flags.script.c_str(), result.message.c_str());
    return result.exitCode();
  }
  result = runner.run();
  if (!result.passed()) std::fprintf(stderr, "%s: %s\n", flags.script.c_str(), result.message.c_str());
  return result.exitCode();
}

int runScreenshot(engine::Engine& e, const app::CommandLine& flags) {
  engine::sdl::ScreenshotOptions options;
  options.out = flags.screenshot;
  if (flags.width > 0) {
    options.width = flags.width;
    options.height = flags.height;
  }
  std::string text, error;
  if (!flags.script.empty() && !readScript(flags.script, text, error)) {
    std::fprintf(stderr, "kitchen: %s\n", error.c_str());
    return kUsageError;
  }
  int scriptStatus = 0;
  e.http().holdForAnswers(kHeadlessAnswerHold);
  auto advance = [&]() -> bool {
    if (flags.script.empty() || !flags.scene.empty())
      if (!loadFirstScene(e, flags.scene)) return false;
    if (!flags.script.empty()) {
      engine::ScriptRunner runner(e);
      engine::ScriptResult r = runner.runText(text, flags.script);
      scriptStatus = r.exitCode();
      if (!r.passed()) std::fprintf(stderr, "%s: %s\n", flags.script.c_str(), r.message.c_str());
      return r.passed();
    }
    long long frames = std::llround(flags.at.value_or(0) / engine::ScriptRunner::kFrameSeconds);
    if (frames < 1) frames = 1;  // the first frame starts the scene: before it nothing is placed yet
    for (long long i = 0; i < frames && !e.quitRequested(); ++i) e.frame(engine::ScriptRunner::kFrameSeconds);
    return true;
  };
  int status = engine::sdl::takeScreenshot(e, options, advance);
  return scriptStatus != 0 ? scriptStatus : status;
}

int runWindow(engine::Engine& e, const app::CommandLine& flags) {
  engine::sdl::WindowOptions options;
  if (flags.width > 0) {
    options.width = flags.width;
    options.height = flags.height;
  }
  options.fullscreen = flags.fullscreen;
  if (flags.softwareRenderer) options.softwareRenderer = true;
  if (flags.exitAfterFirstFrame) {
    options.exitAfterFrames = 1;
    // Start-up measurements stop their clock at this line, not at the process's exit.
    options.afterFrame = [] {
      std::fputs(kFirstFrameLine, stdout);
      std::fflush(stdout);
    };
  }
  // The settings are all the window keeps: once they are on disk the process ends without tearing down
  // the sound device, the GL context and the scene (quitting took about 100 ms, most of it waiting for
  // the sound thread's last buffer).
  options.quitAtOnce = [&e](int status) {
    e.settings().flush();
    std::fflush(nullptr);
    std::_Exit(status);
  };
  std::optional<app::SceneWatcher> watcher;
  if (flags.watch) {
    watcher.emplace(e, flags.scene);
    auto before = options.afterFrame;
    options.afterFrame = [&watcher, before] {
      if (before) before();
      watcher->poll(stderr);
    };
  }
  return engine::sdl::runWindow(e, options, [&] { return loadFirstScene(e, flags.scene); });
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto flags = app::CommandLine::parse(args, error);
  if (!flags) {
    std::fprintf(stderr, "kitchen: %s\n%s", error.c_str(), app::CommandLine::usage().c_str());
    return kUsageError;
  }
  if (flags->mode == app::CommandLine::Mode::Help) {
    std::fputs(app::CommandLine::usage().c_str(), stdout);
    return 0;
  }
  if (flags->mode == app::CommandLine::Mode::Schema) {
    game::registerGameTypes();
    engine::registerHarnessTypes();
    engine::Engine e(engine::EngineConfig{});  // registers the engine's own types
    std::fputs(app::contentSchema().c_str(), stdout);
    return 0;
  }

  fs::path content = findContent(*flags, argv[0]);
  if (!isContentDir(content)) {
    std::fprintf(stderr, "kitchen: no content folder with a build.json at %s (use --content DIR)\n",
                 content.string().c_str());
    return kUsageError;
  }

  game::registerGameTypes();
  engine::registerHarnessTypes();
  engine::EngineConfig config;
  config.contentDir = content;
  // Screenshots and content checks never touch the player's own settings: without --settings they keep
  // theirs in memory.
  bool tool = flags->mode == app::CommandLine::Mode::Screenshot ||
              flags->mode == app::CommandLine::Mode::CheckContent;
  config.settingsFile = !flags->settings.empty() ? fs::path(flags->settings)
                        : tool                   ? fs::path()
                                                 : engine::SettingsStore::defaultPath();
  config.seed = flags->seedToPlay(std::random_device{}());
  std::FILE* logFile = openLogFile(*flags, config.settingsFile);
  struct CloseLog {
    std::FILE* f;
    ~CloseLog() {
      if (!f) return;
      engine::setLogFile(nullptr);
      std::fclose(f);
    }
  } closeLog{logFile};
  engine::Engine e(config);
  if (flags->offline || flags->mode == app::CommandLine::Mode::CheckContent)
    e.device().setNetworkReachable(false);
  if (flags->safeArea) {
    const auto& [left, top, right, bottom] = *flags->safeArea;
    e.device().simulateCutOuts(engine::SafeAreaInsets{static_cast<float>(left), static_cast<float>(top),
                                                      static_cast<float>(right), static_cast<float>(bottom)});
  }
  if (flags->iconServer) game::ServerIconAD::iconServerOverride(e) = *flags->iconServer;
  // Every mode decodes downloaded pictures as they arrive, so headless runs refuse the same ones.
  engine::sdl::installPictureDecoder(e.http());
  if (!flags->trace.empty() && !e.trace().open(flags->trace)) return kUsageError;
  if (!e.scenes().loadBuildList()) {
    std::fprintf(stderr, "kitchen: %s/build.json cannot be used (see the line above)\n",
                 content.string().c_str());
    return kUsageError;
  }
  if (e.scenes().buildList().empty()) {
    std::fprintf(stderr, "kitchen: %s/build.json lists no scenes\n", content.string().c_str());
    return kUsageError;
  }

  switch (flags->mode) {
    case app::CommandLine::Mode::Headless:
      return runHeadless(e, *flags);
    case app::CommandLine::Mode::Screenshot:
      return runScreenshot(e, *flags);
    case app::CommandLine::Mode::CheckContent: {
      std::set<std::string> missingOk(flags->missingOk.begin(), flags->missingOk.end());
      return app::checkContent(e, missingOk, stdout) == 0 ? 0 : 1;
    }
    case app::CommandLine::Mode::Window:
    case app::CommandLine::Mode::Schema:
    case app::CommandLine::Mode::Help:
      break;
  }
  return runWindow(e, *flags);
}
