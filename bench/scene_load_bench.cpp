// Loading a scene file: reading it, building every object and component, setting every field (with
// its templates, sprites, clips and sounds looked up), waking the lifecycle, and the first frame.
//
//   BM_LoadLargestScene  the largest file of content/scenes/ (by size), into a fresh engine each time, so
//                        the asset catalogue starts cold as it does when the game switches scenes for the
//                        first time. Budget: under 20 ms.
//   BM_ReloadLargestScene  the same scene again in one engine: the assets are already known, as on every
//                        later visit.
//
// KITCHEN_BENCH_CONTENT=<folder> measures another content folder instead of the repository's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/GameTypes.h"

namespace fs = std::filesystem;

namespace {

/// KITCHEN_BENCH_CONTENT names another content folder: the same files loaded by two builds of the engine
/// compare the engines alone, whatever the content became since.
fs::path contentFolder() {
  const char* other = std::getenv("KITCHEN_BENCH_CONTENT");
  return other && *other ? fs::path(other) : fs::path(KITCHEN_SOURCE_DIR) / "content";
}
const fs::path kContent = contentFolder();

fs::path largestScene() {
  fs::path best;
  std::uintmax_t size = 0;
  for (auto& entry : fs::directory_iterator(kContent / "scenes"))
    if (entry.path().extension() == ".json" && entry.file_size() > size) {
      size = entry.file_size();
      best = entry.path();
    }
  return best;
}

void BM_LoadLargestScene(benchmark::State& state) {
  game::registerGameTypes();
  engine::setLogToStderr(false);
  fs::path file = largestScene();
  for (auto _ : state) {
    state.PauseTiming();
    {
      engine::Engine e({.contentDir = kContent, .settingsFile = {}, .seed = 1});
      e.scenes().loadBuildList();
      state.ResumeTiming();
      bool ok = e.scenes().loadFile(file, file.stem().string());
      e.frame(1.0f / 60);
      state.PauseTiming();
      if (!ok) state.SkipWithError(("could not load " + file.string()).c_str());
      benchmark::DoNotOptimize(e.world().objectCount());
    }
    state.ResumeTiming();
  }
  state.SetLabel(file.filename().string());
}
BENCHMARK(BM_LoadLargestScene)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ReloadLargestScene(benchmark::State& state) {
  game::registerGameTypes();
  engine::setLogToStderr(false);
  fs::path file = largestScene();
  engine::Engine e({.contentDir = kContent, .settingsFile = {}, .seed = 1});
  e.scenes().loadBuildList();
  e.scenes().loadFile(file, file.stem().string());
  for (auto _ : state) {
    bool ok = e.scenes().loadFile(file, file.stem().string());
    e.frame(1.0f / 60);
    if (!ok) state.SkipWithError("could not load the scene");
  }
  state.SetLabel(file.filename().string());
}
BENCHMARK(BM_ReloadLargestScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
