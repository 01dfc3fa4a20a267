// The desktop window's frame time under three of the game's scenes, the figure the browser build is held
// to (bench/web/web_bench.js measures the same scenes in Chromium and compares):
//
//   BM_SceneFrame/MainMenu     the main menu as it opens (the privacy notice up, as on a first run)
//   BM_SceneFrame/KitchenRoom  the kitchen room while a finger on the wall pans it to and fro
//   BM_SceneFrame/OpenMarket   the open market
//
// One iteration is one frame: the engine's step, the drawing, and the wait until the GL driver has drawn
// it (the window on SDL's offscreen driver when there is no display). KITCHEN_BENCH_SIZE=WxH sets the
// window's size (default 844x390, the browser test's phone).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/backend/sdl/SdlRunner.h"
#include "engine/harness/HarnessTypes.h"
#include "engine/input/Input.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/GameTypes.h"

namespace {

void windowSize(int& w, int& h) {
  w = 844;
  h = 390;
  if (const char* s = std::getenv("KITCHEN_BENCH_SIZE")) std::sscanf(s, "%dx%d", &w, &h);
}

void BM_SceneFrame(benchmark::State& state, const char* scene, bool pan) {
  static bool registered = false;
  if (!registered) {
    game::registerGameTypes();
    engine::registerHarnessTypes();
    registered = true;
  }
  engine::EngineConfig config;
  config.contentDir = std::filesystem::path(KITCHEN_SOURCE_DIR) / "content";
  engine::Engine e(config);
  if (!e.scenes().loadBuildList() || !e.scenes().loadNow(scene)) {
    state.SkipWithError("the scene does not load");
    return;
  }
  engine::sdl::WindowOptions options;
  windowSize(options.width, options.height);
  options.sound = false;
  options.softwareRenderer = false;
  constexpr float kStep = 1.0f / 60;
  engine::sdl::runWindowDriven(e, options, [&](const std::function<bool()>& show) {
    for (int i = 0; i < 90; ++i) {  // the scene's opening moves and the first pictures
      e.frame(kStep);
      if (!show()) return false;
    }
    // The finger rests on the wall, high in the picture, and sweeps across a third of its width.
    float x = options.width * 0.5f, y = options.height * 0.85f;
    if (pan) e.input().pushDown(1, {x, y});
    long long i = 0;
    for (auto _ : state) {
      if (pan)
        e.input().pushMove(1, {x + options.width * 0.33f * std::sin(static_cast<float>(i) * 0.05f), y});
      e.frame(kStep);
      if (!show()) break;
      ++i;
    }
    if (pan) e.input().pushUp(1, {x, y});
    return true;
  });
  state.SetLabel(std::to_string(options.width) + "x" + std::to_string(options.height));
}

BENCHMARK_CAPTURE(BM_SceneFrame, MainMenu, "MainMenu", false)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SceneFrame, KitchenRoom, "KitchenRoom", true)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SceneFrame, OpenMarket, "OpenMarket", false)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
