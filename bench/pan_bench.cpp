// The frames of a room panned from end to end at 1920×1080, where the widest wall is held in strips
// rasterised as they come into view:
//
//   BM_PanFrames/KitchenRoom  a finger on the wall drags the kitchen from its left stop to its right one
//   BM_PanFrames/BedRoom      and back, at a child's pace (a screen in about two thirds of a second)
//
//   BM_Rasterise/whole        the kitchen's wall rasterised whole at its 1080p size (4096 × 692)
//   BM_Rasterise/strip        one strip of it (130 × 692), what a frame of a pan may pay
//
// One iteration of BM_PanFrames is one pan there and back. Counters: "worst_ms" the slowest frame of all
// (budget 8 ms), "p99_ms" and "median_ms", "frames"; each frame is the engine's step, the drawing and the
// wait until the GL driver has drawn it (the window on SDL's offscreen driver when there is no display).
// KITCHEN_BENCH_SIZE=WxH sets another window size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL_image.h>

#include <fstream>
#include <sstream>

#include "engine/backend/sdl/SdlRunner.h"
#include "engine/harness/HarnessTypes.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteLoader.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/GameTypes.h"

namespace {

void BM_PanFrames(benchmark::State& state, const char* scene) {
  static bool registered = false;
  if (!registered) {
    game::registerGameTypes();
    engine::registerHarnessTypes();
    registered = true;
  }
  engine::EngineConfig config;
  config.contentDir = std::filesystem::path(KITCHEN_SOURCE_DIR) / "content";
  engine::Engine e(config);
  if (!e.scenes().loadBuildList() || !e.scenes().loadNow(scene)) return state.SkipWithError("no scene");
  engine::sdl::WindowOptions options;
  options.width = 1920;
  options.height = 1080;
  if (const char* s = std::getenv("KITCHEN_BENCH_SIZE"))
    std::sscanf(s, "%dx%d", &options.width, &options.height);
  options.sound = false;
  options.softwareRenderer = false;
  constexpr float kStep = 1.0f / 60;
  std::vector<double> frames;
  engine::sdl::runWindowDriven(e, options, [&](const std::function<bool()>& show) {
    for (int i = 0; i < 90; ++i) {  // the scene's opening moves and its first pictures
      e.frame(kStep);
      if (!show()) return false;
    }
    const float w = static_cast<float>(options.width), y = static_cast<float>(options.height) * 0.85f;
    auto timed = [&] {
      auto start = std::chrono::steady_clock::now();
      e.frame(kStep);
      bool open = show();
      frames.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      return open;
    };
    for (auto _ : state) {
      // Strokes of most of a screen, 40 px a frame, each ending where the next begins, until the camera
      // stops: leftwards strokes move the view right, then back.
      for (int way : {1, -1}) {
        for (int stroke = 0; stroke < 12; ++stroke) {
          float x = way > 0 ? w * 0.85f : w * 0.15f;
          e.input().pushDown(1, {x, y});
          if (!timed()) return false;
          for (int step = 0; step < 30; ++step) {
            x -= static_cast<float>(way) * w * 0.7f / 30;
            e.input().pushMove(1, {x, y});
            if (!timed()) return false;
          }
          e.input().pushUp(1, {x, y});
          if (!timed()) return false;
        }
      }
    }
    return true;
  });
  if (frames.empty()) return;
  std::sort(frames.begin(), frames.end());
  state.counters["worst_ms"] = frames.back();
  state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
  state.counters["median_ms"] = frames[frames.size() / 2];
  state.counters["frames"] = static_cast<double>(frames.size());
  state.SetLabel(std::to_string(options.width) + "x" + std::to_string(options.height));
}

void BM_Rasterise(benchmark::State& state, bool strip) {
  std::ifstream in(std::filesystem::path(KITCHEN_SOURCE_DIR) / "content/sprites/roomKitchenWallLong.svg");
  std::stringstream text;
  text << in.rdbuf();
  // Columns 1279 to 1409 of 4096, and a height that leaves the width to set the scale, as the cache asks.
  std::string svg =
      strip ? engine::svgPart(text.str(), {1279.0f / 4096, 0}, {1409.0f / 4096, 1}, true).value_or("")
            : text.str();
  const int w = strip ? 130 : 4096, h = strip ? 2 * 696 + 2 : 696;
  for (auto _ : state) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!s) return state.SkipWithError("not rasterised");
    state.counters["pixels"] = s->w * s->h;
    SDL_FreeSurface(s);
  }
}

BENCHMARK_CAPTURE(BM_Rasterise, whole, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rasterise, strip, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PanFrames, KitchenRoom, "KitchenRoom")
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_PanFrames, BedRoom, "BedRoom")->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
