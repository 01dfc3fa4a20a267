// Drawing a busy frame with the window's renderer.
//
//   BM_AcceleratedFrame  300 sprites of the game's art (rotated, scaled, tinted, some flipped) at
//                        1280×720 on the OpenGL renderer through SDL's offscreen driver (Mesa without a
//                        display), as the window plays. Each iteration draws the frame, reads a few of its
//                        pixels back so the GPU (or llvmpipe) really finishes it, and presents. Budget:
//                        under 8 ms. Arg: sprite count. The "overdraw" counter says how many screens'
//                        worth of pixels the sprites' quads cover (the drawer crops each to the box of
//                        what shows of it); "pages" how many atlas pages their 70 textures (14 pictures
//                        at five sizes) took: sprites from one page go to the GPU in one call.
//   BM_SoftwareFrame     The same at 1920×1080 on the software renderer used for screenshots: the reason
//                        the window does not use it.
//   BM_SceneFrame        A frame of one of the game's scenes as it plays (two seconds in), at 1280×720 on
//                        the OpenGL renderer, read back each frame: what a frame of play costs a machine
//                        without a graphics card ("overdraw" as above, backgrounds included).
//
// KITCHEN_BENCH_CONTENT=<folder> draws another content folder's art and scenes instead of the repository's.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sched.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/sdl/SdlDrawer.h"
#include "engine/backend/sdl/SdlSession.h"
#include "engine/backend/sdl/TextCache.h"
#include "engine/core/AssetCatalogue.h"
#include "engine/core/SceneObject.h"  // UiSystem.h uses it without including it
#include "engine/harness/ScriptProbe.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteAsset.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"

namespace {

// Props and effects of a mini-game; backgrounds and boards are one big sprite each, not hundreds.
constexpr const char* kArt[] = {"tomato",    "onion",         "star",        "meatball",    "burgerGood",
                                "knife",     "lettuceFresh1", "crumb",       "bubble",      "sparkle",
                                "waterDrop", "bowl",          "onionSlice1", "tomatoSlice1"};

/// Cores this process may run on (a `taskset` narrows them; llvmpipe's threads share what there is).
double usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return std::thread::hardware_concurrency();
}

/// A scene's worth of sprites spread over the view, each a little different.
engine::DrawList busyScene(engine::Engine& e, int count) {
  std::vector<engine::SpriteRef> art;
  for (const char* name : kArt)
    if (auto s = e.assets().get<engine::SpriteAsset>(name)) art.push_back(s);
  engine::DrawList list;
  list.cameraHalfHeight = 5.4f;
  for (int i = 0; art.size() && i < count; ++i) {
    const engine::SpriteAsset& a = *art[static_cast<size_t>(i) % art.size()];
    engine::DrawSprite s;
    s.file = a.file;
    s.pixelSize = a.pixelSize;
    s.pivot = a.pivot;
    s.position = {-9.0f + 18.0f * static_cast<float>((i * 37) % 100) / 100,
                  -5.0f + 10.0f * static_cast<float>((i * 61) % 100) / 100};
    s.rotation = static_cast<float>(i * 17 % 360);
    float k = 0.8f + static_cast<float>(i % 5) * 0.1f;  // about the art's own size
    s.scale = {i % 7 == 0 ? -k : k, k};
    s.color = {1, 1, 1, i % 4 == 0 ? 0.6f : 1.0f};
    list.add(s);
  }
  // A bit of canvas on top, as every scene has.
  engine::DrawUiImage bar;
  bar.rect = {{40, 40}, {640, 80}};
  bar.color = {0.2f, 0.8f, 0.3f, 1};
  bar.fill = engine::FillMethod::Horizontal;
  bar.fillAmount = 0.6f;
  list.add(bar);
  engine::DrawText label;
  label.text = "Little Kitchen";
  label.rect = {{0, 600}, {1280, 700}};
  label.fontSize = 56;
  list.add(label);
  return list;
}

constexpr const char* kScenes[] = {"OpeningMenu",  "MainMenu",       "BugerCutting", "CuttingVegScene",
                                   "WashingLatus", "MeatballMaking", "KitchenRoom",  "BedRoom"};

/// The draw list of a scene `seconds` into its play, laid out for a w × h window; empty when it cannot load.
engine::DrawList sceneFrame(engine::Engine& e, const char* scene, float seconds, int w, int h) {
  static bool registered = [] {
    game::registerGameTypes();
    engine::ScriptProbe::registerType();
    return true;
  }();
  (void)registered;
  engine::DrawList list;
  e.camera().setScreenSize(static_cast<float>(w), static_cast<float>(h));
  if (!e.scenes().loadBuildList() || !e.scenes().loadNow(scene)) return list;
  for (float t = 0; t < seconds; t += 1.0f / 60) e.frame(1.0f / 60);
  list.cameraPosition = e.camera().position();
  list.cameraHalfHeight = e.camera().halfHeight();
  e.render().collect(list);
  e.ui().collect(list);
  return list;
}

/// KITCHEN_BENCH_CONTENT names another content folder: the same art and scenes drawn by two builds of the
/// engine compare the engines alone, whatever the content became since.
std::filesystem::path contentFolder() {
  const char* other = std::getenv("KITCHEN_BENCH_CONTENT");
  return other && *other ? std::filesystem::path(other)
                         : std::filesystem::path(KITCHEN_SOURCE_DIR) / "content";
}

void runFrames(benchmark::State& state, bool accelerated, int w, int h, const char* scene = nullptr) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::Engine e({.contentDir = contentFolder()});
  engine::sdl::SdlSession session({0, true});
  if (!session.ok()) return state.SkipWithError(session.error().c_str());
  if (accelerated) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, w, h, accelerated ? SDL_WINDOW_OPENGL : 0);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, accelerated ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE)
             : nullptr;
  if (!renderer) return state.SkipWithError(SDL_GetError());
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  {
    engine::sdl::SdlDrawerDef def;
    def.fontFile = engine::sdl::TextCache::findFont({});
    engine::sdl::SdlDrawer drawer(renderer, def);
    engine::DrawList list =
        scene ? sceneFrame(e, scene, 2, w, h) : busyScene(e, static_cast<int>(state.range(0)));
    if (list.order.empty()) return state.SkipWithError("nothing of the game was found to draw");
    // A scene's sprites stand still here: turning them would measure another picture than the game's.
    const float turn = scene ? 0 : 1.5f;
    drawer.draw(list);  // the first frame rasterises the art; play measures the frames after it
    Uint32 probe[16];
    SDL_Rect corner{w / 2, h / 2, 4, 4};
    for (auto _ : state) {
      for (auto& s : list.sprites) s.rotation += turn;
      drawer.draw(list);
      SDL_RenderReadPixels(renderer, &corner, SDL_PIXELFORMAT_ARGB8888, probe, 16);
      benchmark::DoNotOptimize(probe[0]);
      SDL_RenderPresent(renderer);
    }
    state.counters["sprites"] = static_cast<double>(list.sprites.size());
    // Screens' worth of sprite pixels per frame: the renderer is bound by how many pixels it blends.
    double pixels = 0, perUnit = h / (2 * list.cameraHalfHeight) / engine::SpriteAsset::kPixelsPerUnit;
    for (auto& s : list.sprites)
      pixels += s.pixelSize.x * s.pixelSize.y * std::abs(s.scale.x * s.scale.y) * perUnit * perUnit;
    state.counters["overdraw"] = pixels / (static_cast<double>(w) * h);
    state.counters["culled"] = drawer.culled();
    state.counters["pages"] = static_cast<double>(drawer.textures().pages());
    state.counters["cores"] = usableCores();
    state.SetLabel(scene ? std::string(info.name) + " " + scene : std::string(info.name));
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
}

void BM_AcceleratedFrame(benchmark::State& state) {
  runFrames(state, true, 1280, 720);
}
void BM_SoftwareFrame(benchmark::State& state) {
  runFrames(state, false, 1920, 1080);
}

void BM_SceneFrame(benchmark::State& state) {
  runFrames(state, true, 1280, 720, kScenes[state.range(0)]);
}

BENCHMARK(BM_AcceleratedFrame)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SoftwareFrame)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_SceneFrame)->DenseRange(0, std::size(kScenes) - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
