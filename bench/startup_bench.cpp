// Starting the game and keeping it running.
//
//   BM_ColdStart         The game's executable from process start until its first frame is shown
//                        (`kitchen --exit-after-first-frame`, the window on SDL's offscreen driver when
//                        there is no display): wall time from spawning it until it writes "first frame
//                        shown" to its stdout; its exit is waited for outside the timing. Budget: under
//                        300 ms.
//   BM_FirstFrameInProcess  The same inside this process: engine, content, window, renderer, sound and the
//                        first scene up to the first frame shown (no exec or dynamic loading).
//   BM_PlayingMemory     The game's share of resident memory after 120 frames of the first scene plus 300
//                        sprites of the game's art in the window with the OpenGL renderer: VmRSS of
//                        /proc/self/status ("VmRSS_MB") minus the bare OpenGL window that gl_floor_bench
//                        measures in a process of its own in the same run ("floor"), as the chain's
//                        figures are. Budget: a share ("share_MB") of at most 30 MB, whatever the GL
//                        driver alone costs. It runs before BM_FirstFrameInProcess, whose ten engines
//                        would leave their traces in this process's memory.
//   BM_SceneMemory       The game's executable playing one of its scenes in the window (`kitchen --scene
//                        NAME`): its resident memory three seconds in, read from /proc/PID/status. The
//                        floor under these figures is gl_floor_bench's bare OpenGL window.
//
// KITCHEN_BENCH_CONTENT=<folder> starts the game on another content folder instead of the repository's.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Memory.h"
#include "engine/backend/sdl/SdlRunner.h"
#include "engine/core/AssetCatalogue.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/harness/ScriptProbe.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/GameTypes.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

/// KITCHEN_BENCH_CONTENT names another content folder: the same content started by two builds of the
/// game compares the builds alone, whatever the content became since.
fs::path contentFolder() {
  const char* other = std::getenv("KITCHEN_BENCH_CONTENT");
  return other && *other ? fs::path(other) : fs::path(KITCHEN_SOURCE_DIR) / "content";
}
const fs::path kContent = contentFolder();
constexpr const char* kFirstFrameLine = "first frame shown\n";  // the game's stdout after its first present
constexpr const char* kArt[] = {"tomato",        "onion", "star",   "meatball", "burgerGood", "knife",
                                "lettuceFresh1", "crumb", "bubble", "sparkle",  "waterDrop",  "bowl"};

/// The game's executable beside this program's folder (bench/ sits in the build directory).
fs::path kitchenExe() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return self.parent_path().parent_path() / "kitchen";
}

void headlessDisplay() {
  // The same types as the game's executable, so its scenes load here too.
  static bool registered = [] {
    game::registerGameTypes();
    engine::ScriptProbe::registerType();
    return true;
  }();
  (void)registered;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

bool loadFirstScene(engine::Engine& e) {
  const engine::BuildEntry* first = e.scenes().entry(0);
  return first && e.scenes().loadNow(first->name);
}

/// Reads `fd` until `line` has arrived (true) or the pipe ends without it (false).
bool readUntil(int fd, const std::string& line, std::string& seen) {
  char buf[512];
  while (seen.find(line) == std::string::npos) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    seen.append(buf, static_cast<size_t>(n));
  }
  return true;
}

/// Reads what is left until the writer closes the pipe, so the game never blocks on a full one.
void drain(int fd) {
  char buf[512];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
  }
}

void BM_ColdStart(benchmark::State& state) {
  headlessDisplay();
  fs::path exe = kitchenExe();
  fs::path settings = fs::temp_directory_path() / "kitchen_startup_bench.json";
  std::vector<std::string> args{exe.string(), "--exit-after-first-frame", "--content", kContent.string(),
                                "--settings", settings.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return state.SkipWithError("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);  // dup2 clears close-on-exec
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
      close(out[0]);
      return state.SkipWithError(("cannot start " + exe.string()).c_str());
    }
    std::string seen;
    bool shown = readUntil(out[0], kFirstFrameLine, seen);
    auto end = std::chrono::steady_clock::now();
    drain(out[0]);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!shown)
      return state.SkipWithError(
          "the game never said \"first frame shown\" (does app/main.cpp write it after "
          "the first present with --exit-after-first-frame?)");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      return state.SkipWithError("the game did not exit cleanly after its first frame");
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  fs::remove(settings);
}

void BM_FirstFrameInProcess(benchmark::State& state) {
  headlessDisplay();
  for (auto _ : state) {
    engine::Engine e({.contentDir = kContent});
    if (!e.scenes().loadBuildList()) return state.SkipWithError("no build list");
    engine::sdl::WindowOptions options;
    options.exitAfterFrames = 1;
    if (engine::sdl::runWindow(e, options, [&] { return loadFirstScene(e); }) != 0)
      return state.SkipWithError("the window did not run");
  }
}

void BM_PlayingMemory(benchmark::State& state) {
  headlessDisplay();
  const double floor = bench::glFloorMegabytes();
  if (floor <= 0) return state.SkipWithError("gl_floor_bench gave no figure");
  double megabytes = 0;
  for (auto _ : state) {
    engine::Engine e({.contentDir = kContent});
    if (!e.scenes().loadBuildList()) return state.SkipWithError("no build list");
    engine::sdl::WindowOptions options;
    options.exitAfterFrames = 120;
    int frames = 0;
    options.afterFrame = [&] {
      if (++frames == options.exitAfterFrames) megabytes = bench::residentMegabytes();
    };
    int status = engine::sdl::runWindow(e, options, [&] {
      if (!loadFirstScene(e)) return false;
      for (int i = 0; i < 300; ++i) {
        engine::SceneObject* o = e.world().createObject("prop" + std::to_string(i));
        o->transform().setLocalPosition({-8.0f + 16.0f * static_cast<float>(i % 20) / 20,
                                         -4.5f + 9.0f * static_cast<float>(i / 20) / 15});
        o->transform().setLocalEulerAngles({0, 0, static_cast<float>(i * 23 % 360)});
        auto* r = o->addComponent<engine::SpriteRenderer>();
        r->sprite = e.assets().get<engine::SpriteAsset>(kArt[i % std::size(kArt)]);
        r->sortingOrder = i;
      }
      return true;
    });
    if (status != 0) return state.SkipWithError("the window did not run");
  }
  state.counters["VmRSS_MB"] = megabytes;
  state.counters["floor"] = floor;
  state.counters["share_MB"] = megabytes - floor;
}

constexpr const char* kScenes[] = {"OpeningMenu",     "MainMenu",     "SelectionScene", "BugerCutting",
                                   "CuttingVegScene", "WashingLatus", "MeatballMaking"};

/// VmRSS of another process, in megabytes; 0 when it cannot be read.
void BM_SceneMemory(benchmark::State& state) {
  headlessDisplay();
  const char* scene = kScenes[state.range(0)];
  fs::path exe = kitchenExe();
  fs::path settings = fs::temp_directory_path() / "kitchen_scene_memory_bench.json";
  std::vector<std::string> args{exe.string(), "--scene",        scene, "--content", kContent.string(),
                                "--settings", settings.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  double megabytes = 0;
  for (auto _ : state) {
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, exe.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return state.SkipWithError(("cannot start " + exe.string()).c_str());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    megabytes = bench::residentMegabytes("/proc/" + std::to_string(pid) + "/status");
    kill(pid, SIGTERM);  // SDL turns it into a quit: the game closes as a player would close it
    int status = 0;
    waitpid(pid, &status, 0);
    if (megabytes == 0) return state.SkipWithError("the game ended before it was measured");
  }
  fs::remove(settings);
  state.SetLabel(scene);
  state.counters["VmRSS_MB"] = megabytes;
}

BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_PlayingMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_FirstFrameInProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_SceneMemory)
    ->DenseRange(0, std::size(kScenes) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
