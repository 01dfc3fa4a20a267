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
//   BM_BareGeometry      The floor the drawer is compared with, in the same run: the same sprites of
//                        BM_AcceleratedFrame as plain textured quads, rasterised once by the game's texture
//                        cache and then drawn as a bare SDL2 program would, one SDL_RenderGeometry call per
//                        texture ("calls"; one when the pictures share an atlas page), read back and
//                        presented the same way. Args 300, 1,000 and 3,000 for both.
//   BM_SoftwareFrame     The same at 1920×1080 on the software renderer used for screenshots: the reason
//                        the window does not use it.
//   BM_SceneFrame        A frame of one of the game's scenes as it plays (two seconds in), at 1280×720 on
//                        the OpenGL renderer, read back each frame: what a frame of play costs a machine
//                        without a graphics card ("overdraw" as above, backgrounds included).
//   BM_Love              The same sprites as BM_AcceleratedFrame drawn by LOVE 11.4 (bench/love/main.lua)
//                        in a 1280×720 window of the same display: their art rasterised at the sizes the
//                        game's cache uses onto one atlas, so that LOVE batches the whole frame into one
//                        draw call as the game's drawer does; the bar and the label as LOVE draws them.
//                        LOVE times its own frames (after a warm-up, presented without vsync), which is
//                        the time reported. Left out, with a line saying so, when `love` is not installed:
//                        it is a tool of this comparison, never a part of the build. Args as above.
//
// KITCHEN_BENCH_CONTENT=<folder> draws another content folder's art and scenes instead of the repository's.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/sdl/SdlDrawer.h"
#include "engine/backend/sdl/SdlSession.h"
#include "engine/backend/sdl/TextCache.h"
#include "engine/backend/sdl/TextureCache.h"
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

void BM_BareGeometry(benchmark::State& state) {
  constexpr int w = 1280, h = 720;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::Engine e({.contentDir = contentFolder()});
  engine::sdl::SdlSession session({0, true});
  if (!session.ok()) return state.SkipWithError(session.error().c_str());
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, w, h, SDL_WINDOW_OPENGL);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!renderer) return state.SkipWithError(SDL_GetError());
  {
    engine::sdl::TextureCache cache(renderer, {});
    engine::DrawList list = busyScene(e, static_cast<int>(state.range(0)));
    const float perUnit = h / (2 * list.cameraHalfHeight);
    struct Quad {
      const engine::sdl::TextureCache::Texture* tex;
      engine::DrawSprite sprite;
    };
    std::vector<Quad> quads;
    for (const engine::DrawSprite& s : list.sprites) {
      engine::Vec2 drawn{s.pixelSize.x * std::abs(s.scale.x) * perUnit / engine::SpriteAsset::kPixelsPerUnit,
                         s.pixelSize.y * std::abs(s.scale.y) * perUnit / engine::SpriteAsset::kPixelsPerUnit};
      if (const auto* t = cache.get(s.file, drawn)) quads.push_back({t, s});
    }
    if (quads.empty()) return state.SkipWithError("nothing of the game was found to draw");
    std::stable_sort(quads.begin(), quads.end(),
                     [](const Quad& a, const Quad& b) { return a.tex->texture < b.tex->texture; });
    for (const Quad& q : quads) SDL_SetTextureBlendMode(q.tex->texture, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    int calls = 0;
    Uint32 probe[16];
    SDL_Rect corner{w / 2, h / 2, 4, 4};
    for (auto _ : state) {
      SDL_SetRenderDrawColor(renderer, 140, 209, 242, 255);
      SDL_RenderClear(renderer);
      calls = 0;
      for (size_t from = 0; from < quads.size();) {
        size_t to = from;
        verts.clear();
        indices.clear();
        for (; to < quads.size() && quads[to].tex->texture == quads[from].tex->texture; ++to) {
          engine::DrawSprite& s = quads[to].sprite;
          s.rotation += 1.5f;
          const auto& t = *quads[to].tex;
          const float sw = s.pixelSize.x * s.scale.x * perUnit / engine::SpriteAsset::kPixelsPerUnit;
          const float sh = s.pixelSize.y * s.scale.y * perUnit / engine::SpriteAsset::kPixelsPerUnit;
          const float c = std::cos(s.rotation * engine::kDegToRad),
                      n = std::sin(s.rotation * engine::kDegToRad);
          const float cx = w * 0.5f + s.position.x * perUnit, cy = h * 0.5f - s.position.y * perUnit;
          const int base = static_cast<int>(verts.size());
          const engine::Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};  // picture coordinates, y down
          for (const engine::Vec2& k : corners) {
            const float lx = (k.x - s.pivot.x) * sw, ly = ((1 - k.y) - s.pivot.y) * sh;  // y up
            SDL_Vertex v;
            v.position = {cx + lx * c - ly * n, cy - (lx * n + ly * c)};
            v.color = {255, 255, 255, static_cast<Uint8>(s.color.a * 255)};
            const engine::Vec2 uv = t.uv(k);
            v.tex_coord = {uv.x, uv.y};
            verts.push_back(v);
          }
          for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
        }
        SDL_RenderGeometry(renderer, quads[from].tex->texture, verts.data(), static_cast<int>(verts.size()),
                           indices.data(), static_cast<int>(indices.size()));
        ++calls;
        from = to;
      }
      SDL_RenderReadPixels(renderer, &corner, SDL_PIXELFORMAT_ARGB8888, probe, 16);
      benchmark::DoNotOptimize(probe[0]);
      SDL_RenderPresent(renderer);
    }
    state.counters["sprites"] = static_cast<double>(quads.size());
    state.counters["calls"] = calls;
    state.counters["cores"] = usableCores();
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

BENCHMARK(BM_AcceleratedFrame)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareGeometry)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SoftwareFrame)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_SceneFrame)->DenseRange(0, std::size(kScenes) - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The `love` program on PATH, or empty.
std::filesystem::path findLove() {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / "love";
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
  }
  return {};
}

/// Writes the atlas and the layout file bench/love/main.lua reads for the sprites of busyScene; false
/// (with `error`) when the art cannot be rasterised or written.
bool writeLoveScene(engine::Engine& e, int count, int w, int h, const std::filesystem::path& dir,
                    std::string& error) {
  const engine::DrawList list = busyScene(e, count);
  const float perUnit = static_cast<float>(h) / (2 * list.cameraHalfHeight);
  const float toPixels = perUnit / engine::SpriteAsset::kPixelsPerUnit;
  struct Entry {
    std::string file;
    int w, h;
    SDL_Rect at{};
  };
  std::vector<Entry> entries;
  std::vector<size_t> entryOf;
  for (const engine::DrawSprite& s : list.sprites) {
    const int rw = engine::sdl::TextureCache::bucket(s.pixelSize.x * std::abs(s.scale.x) * toPixels);
    const int rh = engine::sdl::TextureCache::bucket(s.pixelSize.y * std::abs(s.scale.y) * toPixels);
    auto same = [&](const Entry& x) { return x.file == s.file.string() && x.w == rw && x.h == rh; };
    auto it = std::find_if(entries.begin(), entries.end(), same);
    if (it == entries.end()) it = entries.insert(entries.end(), {s.file.string(), rw, rh});
    entryOf.push_back(static_cast<size_t>(it - entries.begin()));
  }
  // One atlas, shelf by shelf, with a transparent gutter as the game's pages have.
  constexpr int kAtlas = 2048, kGutter = 2;
  SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, kAtlas, kAtlas, 32, SDL_PIXELFORMAT_RGBA32);
  if (!atlas) return error = SDL_GetError(), false;
  SDL_FillRect(atlas, nullptr, 0);
  int x = 0, y = 0, shelf = 0;
  bool ok = true;
  for (Entry& en : entries) {
    SDL_Surface* picture = IMG_LoadSizedSVG_RW(SDL_RWFromFile(en.file.c_str(), "rb"), en.w, en.h);
    if (!picture) {
      error = en.file + ": " + IMG_GetError();
      ok = false;
      break;
    }
    if (x + en.w + kGutter > kAtlas) x = 0, y += shelf + kGutter, shelf = 0;
    en.at = {x + kGutter, y + kGutter, picture->w, picture->h};
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_Rect to = en.at;
    SDL_BlitSurface(picture, nullptr, atlas, &to);
    x += picture->w + kGutter;
    shelf = std::max(shelf, picture->h);
    SDL_FreeSurface(picture);
  }
  if (ok && IMG_SavePNG(atlas, (dir / "atlas.png").c_str()) != 0) error = IMG_GetError(), ok = false;
  SDL_FreeSurface(atlas);
  if (!ok) return false;
  std::ofstream out(dir / "layout.txt");
  for (const Entry& en : entries)
    out << "q " << en.at.x << ' ' << en.at.y << ' ' << en.at.w << ' ' << en.at.h << '\n';
  for (size_t i = 0; i < list.sprites.size(); ++i) {
    const engine::DrawSprite& s = list.sprites[i];
    const Entry& en = entries[entryOf[i]];
    const float sx = s.pixelSize.x * s.scale.x * toPixels / static_cast<float>(en.at.w);
    const float sy = s.pixelSize.y * s.scale.y * toPixels / static_cast<float>(en.at.h);
    // The screen's y runs down: a turn the game counts anticlockwise is clockwise there.
    out << "s " << entryOf[i] + 1 << ' ' << static_cast<float>(w) * 0.5f + s.position.x * perUnit << ' '
        << static_cast<float>(h) * 0.5f - s.position.y * perUnit << ' ' << -s.rotation * engine::kDegToRad
        << ' ' << sx << ' ' << sy << ' ' << s.pivot.x * static_cast<float>(en.at.w) << ' '
        << (1 - s.pivot.y) * static_cast<float>(en.at.h) << ' ' << s.color.a << '\n';
  }
  if (!out) return error = "cannot write " + (dir / "layout.txt").string(), false;
  return true;
}

void BM_Love(benchmark::State& state, const std::filesystem::path& love) {
  constexpr int w = 1280, h = 720, kFrames = 300;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::Engine e({.contentDir = contentFolder()});
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kitchen_love_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string error;
  if (!writeLoveScene(e, static_cast<int>(state.range(0)), w, h, dir, error)) {
    std::filesystem::remove_all(dir);
    return state.SkipWithError(error.c_str());
  }
  const std::string command = "'" + love.string() + "' '" + KITCHEN_SOURCE_DIR "/bench/love' '" +
                              (dir / "atlas.png").string() + "' '" + (dir / "layout.txt").string() + "' " +
                              std::to_string(kFrames) + " 2>&1";
  for (auto _ : state) {
    double ms = -1;
    std::string said;
    if (FILE* p = popen(command.c_str(), "r")) {
      char line[512];
      while (fgets(line, sizeof line, p)) {
        said += line;
        std::sscanf(line, "ms_per_frame %lf", &ms);
      }
      pclose(p);
    }
    if (ms < 0) {
      std::filesystem::remove_all(dir);
      return state.SkipWithError(("LOVE printed no frame time: " + said.substr(0, 300)).c_str());
    }
    state.SetIterationTime(ms / 1000);
  }
  std::filesystem::remove_all(dir);
  state.counters["sprites"] = static_cast<double>(state.range(0));
  state.counters["cores"] = usableCores();
}

/// BM_Love joins the run only where LOVE is installed.
const bool loveRegistered = [] {
  const std::filesystem::path love = findLove();
  if (love.empty()) {
    std::fprintf(stderr, "BM_Love left out: no `love` on PATH (apt-get install love for the comparison)\n");
    return false;
  }
  benchmark::RegisterBenchmark("BM_Love", BM_Love, love)
      ->Arg(300)
      ->Arg(1000)
      ->Arg(3000)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(3);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
