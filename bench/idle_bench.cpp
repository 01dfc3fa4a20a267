// What a still screen costs: the game paused under its open settings panel, in the window's own frame
// loop at 1280×720 (OpenGL; SDL's offscreen driver without a display).
//
//   BM_StillScreen   Ten seconds of the paused panel after it has opened, in a room (KitchenRoom) and in a
//                    mini-game (BugerCutting). "core_share" is the process's CPU time (every thread, the GL
//                    driver's included) over the wall time: budget 5 % of a core. Second argument 1 draws
//                    every frame anyway, as the loop did before it left unchanged frames out (the floor
//                    the gate is compared with, in the same run).
// Run each case in a process of its own (--benchmark_filter=StillScreen/0/0/ and so on): a second window
// opened by the same process after the first one closed costs half a core even when nothing is drawn
// (not yet looked into; the game opens one window per process).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/backend/sdl/SdlRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/GameTypes.h"
#include "game/shell/SettingPopup.h"

namespace {

constexpr const char* kScenes[] = {"KitchenRoom", "BugerCutting"};
constexpr double kSettleSeconds = 2, kMeasuredSeconds = 10;

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

std::filesystem::path content() {
  if (const char* c = std::getenv("KITCHEN_BENCH_CONTENT")) return c;
  return std::filesystem::path(KITCHEN_SOURCE_DIR) / "content";
}

void BM_StillScreen(benchmark::State& state) {
  const std::string scene = kScenes[state.range(0)];
  const bool drawAll = state.range(1) != 0;
  double share = 0;
  for (auto _ : state) {
    game::registerGameTypes();
    engine::Engine e({.contentDir = content()});
    engine::sdl::WindowOptions options;
    options.sound = false;
    options.drawStillFrames = drawAll;
    using Clock = std::chrono::steady_clock;
    Clock::time_point opened{}, measuring{};
    double cpuAtStart = 0;
    bool failed = false;
    options.afterFrame = [&] {
      const Clock::time_point now = Clock::now();
      if (opened == Clock::time_point{}) {
        game::SettingPopup* panel = nullptr;
        for (const auto& o : e.world().objects())
          if (auto* p = o->getComponent<game::SettingPopup>()) panel = p;
        if (!panel) {
          failed = true;
          e.quit();
          return;
        }
        panel->settingPanelOpen();
        opened = now;
      } else if (measuring == Clock::time_point{} &&
                 now - opened > std::chrono::duration<double>(kSettleSeconds)) {
        measuring = now;
        cpuAtStart = cpuSeconds();
      } else if (measuring != Clock::time_point{} &&
                 now - measuring > std::chrono::duration<double>(kMeasuredSeconds)) {
        share = (cpuSeconds() - cpuAtStart) / std::chrono::duration<double>(now - measuring).count();
        e.quit();
      }
    };
    engine::sdl::runWindow(e, options,
                           [&] { return e.scenes().loadBuildList() && e.scenes().loadNow(scene); });
    if (failed) state.SkipWithError("the scene has no settings panel");
  }
  state.counters["core_share"] = share;
  state.SetLabel(scene + (drawAll ? " (every frame drawn)" : ""));
}
BENCHMARK(BM_StillScreen)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
