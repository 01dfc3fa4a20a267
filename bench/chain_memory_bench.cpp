// Memory over a whole chain of mini-games and over a tour of the rooms, played in the window.
//
//   BM_ChainMemory  The game's own share of resident memory (VmRSS minus the bare OpenGL window that
//                   gl_floor_bench measures, run as a process of its own in the same run) at every scene of
//                   chain 1 played in order: the main menu first, then tests/e2e/chain1_full.script (from
//                   the selection screen through the four mini-games and back), then the main menu again.
//                   The window is the game's own (OpenGL renderer, the mixer on SDL's sound driver, the
//                   texture cache), drawing every frame; the script drives it through the engine's input
//                   as the headless runner does, so the pointer events are the script's, not the X
//                   server's. Counters: "<n>_<scene>" the share at the scene's peak (megabytes), "floor"
//                   the bare window, "before"/"after" the main menu three seconds in, before and after the
//                   chain. Budget: at most 30 MB at every point, and "after" no more than 0.5 MB above
//                   "before". Args: the window's width and height (1280×720 and 1920×1080).
//                   Needs a display (DISPLAY, e.g. Xvfb) or SDL's offscreen driver.
//   BM_TourMemory   The same over a tour of the three rooms instead of the chain: the kitchen panned from
//                   end to end and back, the bedroom, the garden, the kitchen again (the worst point was
//                   the kitchen on the way back from the bedroom), each panned as a child does.
//
//   To find out what the share is made of: KITCHEN_MEMORY_DETAIL=FILE writes, at each new peak, the
//   resident megabytes per mapping and the allocator's figures (gl_floor_bench writes its own to stderr);
//   KITCHEN_MEMORY_STOP=N (the N-th scene's first frame, or N:F its F-th), =menu or =chain ends the process
//   there, so that a heap profiler (heaptrack) lists what is held at that point as not freed;
//   KITCHEN_MEMORY_TRACE=FILE writes the share after every frame, to tell a peak of one frame from a whole
//   scene's; KITCHEN_MEMORY_SHOTS=DIR saves the X screen two seconds into every scene (xwd and ImageMagick),
//   to compare drawings.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Memory.h"
#include "engine/backend/sdl/SdlRunner.h"
#include "engine/core/World.h"
#include "engine/harness/HarnessTypes.h"
#include "engine/harness/ScriptRunner.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/GameTypes.h"
#include "game/framework/CameraController.h"

namespace {
namespace fs = std::filesystem;

const fs::path kSource = KITCHEN_SOURCE_DIR;

std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// The pans of a room as a child makes them: a finger on the floor moving the view by most of a screen,
/// from where the camera stands to the room's right stop, then back to its left one. The presses are
/// worked out from the camera's stops, as the script gives points in the world.
std::string roomPans(engine::Engine& e) {
  const auto* cam = e.world().findComponent<game::CameraController>();
  if (!cam) return {};
  constexpr float kStep = 8;
  std::string out;
  float x = e.camera().position().x;
  auto pan = [&](float to) {
    // The finger goes down beside the camera and follows it back: the view moves by the difference.
    char line[160];
    std::snprintf(line, sizeof line, "down %.2f,4.8\nmove \"Main Camera\" 0.4\nup\nwait 0.2\n", to);
    out += line;
    x = std::clamp(to, cam->minimum_CameraX, cam->maximum_CameraX);
  };
  while (x < cam->maximum_CameraX - 0.01f) pan(std::min(x + kStep, cam->maximum_CameraX));
  out += "wait 0.5\n";
  while (x > cam->minimum_CameraX + 0.01f) pan(std::max(x - kStep, cam->minimum_CameraX));
  return out + "wait 1\n";
}

void runMemory(benchmark::State& state, bool tour) {
  const double floor = bench::glFloorMegabytes();
  if (floor <= 0) return state.SkipWithError("gl_floor_bench gave no figure");
  game::registerGameTypes();
  engine::registerHarnessTypes();
  const std::string chain = readFile(kSource / "tests/e2e/chain1_full.script");
  const std::string menu = "start \"MainMenu\"\nwait 3\n";

  struct Point {
    std::string scene;
    double peak = 0;
  };
  std::vector<Point> points;
  const char* detailFile = std::getenv("KITCHEN_MEMORY_DETAIL");
  std::ofstream detail;
  if (detailFile && *detailFile) detail.open(detailFile);
  const char* traceFile = std::getenv("KITCHEN_MEMORY_TRACE");
  std::ofstream trace;
  if (traceFile && *traceFile) trace.open(traceFile);
  int frame = 0;
  double before = 0, after = 0, worst = 0;
  int framesInScene = 0;
  std::string failure;
  for (auto _ : state) {
    engine::Engine e({.contentDir = kSource / "content", .settingsFile = {}, .seed = 1});
    if (!e.scenes().loadBuildList()) return state.SkipWithError("no build list");
    engine::sdl::WindowOptions options;
    options.softwareRenderer = false;
    options.width = static_cast<int>(state.range(0));
    options.height = static_cast<int>(state.range(1));
    auto play = [&](const std::function<bool()>& show) {
      auto sample = [&] {
        double share = bench::residentMegabytes() - floor;
        const std::string& scene = e.scenes().currentName();
        if (points.empty() || points.back().scene != scene) {
          points.push_back({scene});
          framesInScene = 0;
        }
        // KITCHEN_MEMORY_STOP=N stops at the first frame of the N-th scene shown, N:F at its F-th frame.
        if (const char* stop = std::getenv("KITCHEN_MEMORY_STOP");
            stop && std::isdigit(*stop) && std::atoi(stop) + 1 == static_cast<int>(points.size())) {
          const char* colon = std::strchr(stop, ':');
          if ((colon ? std::atoi(colon + 1) : 0) == framesInScene) std::_Exit(0);
        }
        if (detail.is_open() && share > points.back().peak + 0.5)
          detail << points.size() - 1 << " " << scene << " share=" << share << bench::residentDetail(200)
                 << "\n";
        points.back().peak = std::max(points.back().peak, share);
        if (trace.is_open()) trace << ++frame << " " << scene << " " << share << "\n";
        // KITCHEN_MEMORY_SHOTS=DIR: the X screen two seconds into every scene, to compare drawings.
        ++framesInScene;
        if (const char* shots = std::getenv("KITCHEN_MEMORY_SHOTS");
            shots && *shots && framesInScene == 120) {
          char name[256];
          std::snprintf(name, sizeof name, "%s/%02zu_%s.png", shots, points.size() - 1, scene.c_str());
          std::string command = std::string("xwd -root -silent | convert xwd:- ") + name;
          if (std::system(command.c_str()) != 0) std::fprintf(stderr, "no screenshot %s\n", name);
        }
        worst = std::max(worst, share);
        return share;
      };
      auto run = [&](const std::string& text, double* last, const fs::path& file = {}) {
        engine::ScriptRunner runner(e);
        bool open = true;
        runner.afterFrame = [&] {
          if (open) open = show();
          double share = sample();
          if (last) *last = share;
        };
        engine::ScriptResult r = runner.runText(text, file);
        if (!r.passed()) failure = r.message;
        return r.passed() && open;
      };
      // For a heap profiler (KITCHEN_MEMORY_STOP=menu or =chain): what is still allocated when the process
      // stops is what the game holds on the main menu before the chain, or after it.
      const char* stop = std::getenv("KITCHEN_MEMORY_STOP");
      bool played = run(menu, &before);
      if (detail.is_open()) detail << "before share=" << before << bench::residentDetail(200) << "\n";
      if (stop && std::string(stop) == "menu") std::_Exit(0);
      if (tour) {
        for (const char* room : {"KitchenRoom", "BedRoom", "GardenRoom", "KitchenRoom"}) {
          played = played && run("start \"" + std::string(room) + "\"\nwait 1.5\n", nullptr);
          played = played && run(roomPans(e), nullptr);
        }
      } else {
        played = played && run(chain, nullptr, kSource / "tests/e2e/chain1_full.script");
      }
      played = played && run(menu, &after);
      if (detail.is_open()) detail << "after share=" << after << bench::residentDetail(200) << "\n";
      if (stop && std::string(stop) == "chain") std::_Exit(0);
      return played;
    };
    if (engine::sdl::runWindowDriven(e, options, play) != 0)
      return state.SkipWithError(("the chain did not play through: " + failure).c_str());
  }
  state.counters["floor"] = floor;
  state.counters["before"] = before;
  state.counters["after"] = after;
  state.counters["worst"] = worst;
  for (size_t i = 0; i < points.size(); ++i) {
    char key[96];
    std::snprintf(key, sizeof key, "%02zu_%s", i, points[i].scene.c_str());
    state.counters[key] = points[i].peak;
  }
}
void BM_ChainMemory(benchmark::State& state) {
  runMemory(state, false);
}
void BM_TourMemory(benchmark::State& state) {
  runMemory(state, true);
}
BENCHMARK(BM_ChainMemory)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_TourMemory)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
