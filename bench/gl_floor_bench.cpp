// What an OpenGL window costs before the game adds anything: the floor under the game's own figures.
//
//   BM_BareGlWindowMemory  Resident memory (VmRSS) of this process after it opens a 1280×720 window with
//                          SDL's OpenGL renderer and draws one small picture for three frames: SDL, the GL
//                          driver and its shader compiler, and nothing of the game. On a machine without a
//                          graphics card the driver is Mesa's llvmpipe, which maps and runs LLVM. Compare
//                          with BM_PlayingMemory in startup_bench. It runs once, in a process of its own
//                          (this program measures nothing else), so nothing mapped before counts.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Memory.h"

namespace {

/// Opens the window, draws three frames and reads the resident memory before closing it again; false with
/// SDL's error when it cannot.
bool bareWindow(double& megabytes, std::string& error) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 1280, 720, SDL_WINDOW_OPENGL);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  bool ok = renderer != nullptr;
  if (!ok) error = SDL_GetError();
  if (ok) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0x80ff8800u);
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    for (int frame = 0; frame < 3; ++frame) {
      SDL_SetRenderDrawColor(renderer, 40, 60, 90, 255);
      SDL_RenderClear(renderer);
      SDL_FRect dst{100, 100, 200, 200};
      SDL_RenderCopyExF(renderer, t, nullptr, &dst, 30.0 * frame, nullptr, SDL_FLIP_NONE);
      Uint32 pixel = 0;
      SDL_Rect one{0, 0, 1, 1};
      SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
      SDL_RenderPresent(renderer);
    }
    megabytes = bench::residentMegabytes();
    if (const char* detail = std::getenv("KITCHEN_MEMORY_DETAIL"); detail && *detail)
      std::fprintf(stderr, "floor%s\n", bench::residentDetail(200).c_str());
    SDL_DestroyTexture(t);
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return ok;
}

void BM_BareGlWindowMemory(benchmark::State& state) {
  double megabytes = 0;
  std::string error;
  for (auto _ : state) {
    if (!bareWindow(megabytes, error)) return state.SkipWithError(error.c_str());
  }
  state.counters["VmRSS_MB"] = megabytes;
}

BENCHMARK(BM_BareGlWindowMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
