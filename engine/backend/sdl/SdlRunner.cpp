#include "engine/backend/sdl/SdlRunner.h"

#include <SDL.h>
#include <SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/backend/sdl/FramePacer.h"
#include "engine/backend/sdl/SdlDeviceBackend.h"
#include "engine/backend/sdl/SdlDrawer.h"
#include "engine/backend/sdl/SdlInputMapper.h"
#include "engine/backend/sdl/SdlMixerBackend.h"
#include "engine/backend/sdl/SdlSession.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"  // UiSystem.h uses it without including it
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RedrawGate.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/UiSystem.h"

namespace engine::sdl {
namespace {
constexpr const char* kTitle = "Little Kitchen";
constexpr int kMaxSide = 16384;               // pixels: beyond this a size option is a typo
constexpr int kCapRate = 60;                  // frames per second when vsync does not hold frames back
constexpr int kOwnMappingBytes = 128 * 1024;  // allocator blocks this large get a mapping of their own

template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const {
    if (p) Free(p);
  }
};
using WindowPtr = std::unique_ptr<SDL_Window, Deleter<SDL_Window, SDL_DestroyWindow>>;
using RendererPtr = std::unique_ptr<SDL_Renderer, Deleter<SDL_Renderer, SDL_DestroyRenderer>>;
using SurfacePtr = std::unique_ptr<SDL_Surface, Deleter<SDL_Surface, SDL_FreeSurface>>;

SdlDrawerDef drawerDef(Engine& engine) {
  SdlDrawerDef def;
  def.fontFile = TextCache::findFont(engine.config().contentDir);
  return def;
}

/// One frame's picture: the world, then the canvas, exactly as the window and the screenshot show it.
void collectFrame(Engine& engine, DrawList& list) {
  list.clear();
  list.cameraPosition = engine.camera().position();
  list.cameraHalfHeight = engine.camera().halfHeight();
  list.cameraPans = engine.camera().pans();
  engine.render().collect(list);
  engine.ui().collect(list);
}

void drawFrame(Engine& engine, SdlDrawer& drawer, DrawList& list) {
  collectFrame(engine, list);
  drawer.draw(list);
}

RendererPtr createRenderer(SDL_Window* window, bool software, bool& vsync) {
  vsync = false;
  if (!software) {
    if (SDL_Renderer* r =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
      SDL_RendererInfo info{};
      SDL_GetRendererInfo(r, &info);
      vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
      return RendererPtr(r);
    }
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) return RendererPtr(r);
    log(std::string("no accelerated renderer (") + SDL_GetError() + "): drawing in software");
  }
  return RendererPtr(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
}

/// Seconds a frame must last at least: vsync paces a display that blocks at its own rate; without it
/// (or at an unknown rate, as offscreen) the cap keeps the game from spinning a core.
double frameCap(SDL_Window* window, bool vsync) {
  SDL_DisplayMode mode{};
  int rate = 0;
  if (SDL_GetWindowDisplayMode(window, &mode) == 0) rate = mode.refresh_rate;
  return vsync && rate > kCapRate ? 1.0 / rate : 1.0 / kCapRate;
}

bool hidesWindow(const SDL_Event& e) {
  if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERBACKGROUND) return true;
  return e.type == SDL_WINDOWEVENT &&
         (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN);
}

bool showsWindow(const SDL_Event& e) {
  if (e.type == SDL_APP_DIDENTERFOREGROUND) return true;
  return e.type == SDL_WINDOWEVENT &&
         (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
          e.window.event == SDL_WINDOWEVENT_MAXIMIZED);
}

/// Opens the sound device on a thread of its own. SDL tries one audio driver after another before it
/// settles (a tenth of a second here even when none answers), and the window, the renderer, the first
/// scene and the first frame need not wait for that: the game starts on the headless device and the mixer
/// takes over at the start of a later frame.
class BackgroundMixer {
 public:
  BackgroundMixer() = default;
  BackgroundMixer(const BackgroundMixer&) = delete;
  BackgroundMixer& operator=(const BackgroundMixer&) = delete;
  /// Joins the thread; a mixer that was never taken closes here, on the calling thread.
  ~BackgroundMixer() { join(); }

  void start() {
    try {
      thread_ = std::thread([this] { open(); });
    } catch (const std::system_error&) {
      open();  // no thread to spare: the sound device opens here, as it did before there was one
    }
  }
  /// The thread has finished and its mixer was not taken yet.
  [[nodiscard]] bool ready() const { return !taken_ && done_.load(std::memory_order_acquire); }
  /// Waits for the thread, then finishes opening on this (the main) thread and logs what there is to say.
  /// nullptr when there is no sound, or when it was taken before.
  std::unique_ptr<SdlMixerBackend> take() {
    join();
    if (taken_) return nullptr;
    taken_ = true;
    SdlMixerBackend::Opened opened = SdlMixerBackend::finishOpen(std::move(attempt_));
    if (!opened.message.empty()) log(opened.message);
    return std::move(opened.mixer);
  }

 private:
  void open() {
    attempt_ = SdlMixerBackend::attemptOpen();
    done_.store(true, std::memory_order_release);
  }
  void join() {
    if (thread_.joinable()) thread_.join();
  }

  std::thread thread_;
  std::atomic<bool> done_{false};
  SdlMixerBackend::Attempt attempt_;  // written by the thread, read after it was joined
  bool taken_ = false;
};

class WindowLoop {
 public:
  WindowLoop(Engine& engine, const WindowOptions& options)
      : engine_(engine), options_(options), input_(engine.input()) {}
  ~WindowLoop() {
    // The engine outlives SDL: its services go back to the headless ones before the mixer closes.
    if (mixer_) engine_.audio().setBackend(nullptr);
    if (device_) engine_.device().setBackend(nullptr);
  }

  int run(const std::function<bool()>& firstScene) {
    if (!setUp()) return 1;
    if (firstScene && !firstScene()) return 1;

    FramePacer pacer(frameCap(window_.get(), vsync_));
    while (running_) {
      pollEvents();
      if (hidden_) waitUntilShown(pacer);
      if (!running_) break;
      if (shown_ > 0) takeMixerWhenReady();
      float dt = pacer.beginFrame();
      updateSizes();
      engine_.frame(dt);
      if (engine_.quitRequested()) break;
      present(!options_.drawStillFrames);
      if (options_.exitAfterFrames > 0 && ++framesRun_ >= options_.exitAfterFrames) break;
      pacer.endFrame();
    }
    return 0;
  }

  int drive(const std::function<bool(const std::function<bool()>& show)>& advance) {
    if (!setUp()) return 1;
    auto show = [this] {
      pollEvents();
      if (!running_) return false;
      if (shown_ > 0) takeMixerWhenReady();
      updateSizes();
      present(false);
      return running_;
    };
    return advance(show) ? 0 : 1;
  }

 private:
  bool setUp() {
#if defined(__GLIBC__)
    // The GL driver keeps every texture's pixels in memory it takes with malloc. By default the allocator
    // raises its threshold for giving a block a mapping of its own to the largest block freed so far, so
    // once one picture is freed every later one lands in the heap, whose holes it cannot give back: a
    // scene's textures stayed resident after the scene was gone. A fixed threshold keeps every large
    // block in its own mapping, returned whole when freed.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
    // Video is up (the session started it), so the audio subsystem may start beside it.
    if (options_.sound) sound_.start();
    int w = std::clamp(options_.width, 1, kMaxSide), h = std::clamp(options_.height, 1, kMaxSide);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_.reset(SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags));
    if (!window_) {
      log(std::string("cannot open the window: ") + SDL_GetError());
      return false;
    }
    renderer_ = createRenderer(window_.get(), options_.softwareRenderer, vsync_);
    if (!renderer_) {
      log(std::string("cannot draw in the window: ") + SDL_GetError());
      return false;
    }
    drawer_ = std::make_unique<SdlDrawer>(renderer_.get(), drawerDef(engine_));
    // Offscreen, presenting never blocks, and Mesa queues frame after frame (hundreds of megabytes within
    // seconds) unless each frame is waited for.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    const char* driver = SDL_GetCurrentVideoDriver();
    waitForGpu_ = (info.flags & SDL_RENDERER_ACCELERATED) && driver && std::string(driver) == "offscreen";
    updateSizes();
    auto device = std::make_unique<SdlDeviceBackend>();
    device_ = device.get();
    engine_.device().setBackend(std::move(device));
    return true;
  }

  /// Draws and shows the frame the engine is at; `onlyChanged`: not when it would show the same picture as
  /// the last frame shown (a still screen costs no drawing).
  void present(bool onlyChanged) {
    const bool newScene = engine_.scenes().loadCount() != drawnLoads_;
    collectFrame(engine_, list_);
    if (newScene || !onlyChanged) gate_.invalidate();
    if (!gate_.needsDrawing(list_, drawableW_, drawableH_)) {
      if (options_.afterFrame) options_.afterFrame();
      return;
    }
    drawer_->draw(list_);
    if (waitForGpu_) waitForGpu();
    SDL_RenderPresent(renderer_.get());
    gate_.drawn(list_, drawableW_, drawableH_);
    // The first frame of a new scene is drawn: the atlas entries it did not draw were the old scene's,
    // and go (any the new scene shows later is drawn again then); those it did move to a page of their
    // own size. This was measured worse while the allocator kept freed textures to itself and the GL
    // driver kept dead pages alive (see setUp and TextureCache::destroyPageTexture).
    if (newScene) {
      drawnLoads_ = engine_.scenes().loadCount();
      drawer_->textures().dropUnused();
      drawer_->texts().dropUnused();
#if defined(__GLIBC__)
      // The old scene's objects, sounds and pictures are freed by now; the allocator keeps freed memory
      // for itself unless told to give it back.
      malloc_trim(0);
#endif
    }
    if (options_.afterFrame) options_.afterFrame();
    ++shown_;
  }

  void handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING) running_ = false;
    // What the window showed may be gone (uncovered, restored, the GL context's buffers lost).
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET ||
        (e.type == SDL_WINDOWEVENT && e.window.event != SDL_WINDOWEVENT_MOVED))
      gate_.invalidate();
    if (hidesWindow(e)) hidden_ = true;
    if (showsWindow(e)) hidden_ = false;
    input_.handle(e);
  }

  // Between frames, with the window shown: the sources move over as they are (AudioSystem::setBackend).
  // Not before the first frame is up, which is what the player waits for: the move decodes every clip that
  // plays for the mixer (the music takes tens of milliseconds).
  void takeMixerWhenReady() {
    if (!sound_.ready()) return;
    if (auto mixer = sound_.take()) {
      mixer_ = mixer.get();
      engine_.audio().setBackend(std::move(mixer));
    }
  }

  void pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
  }

  // Hidden or minimised: no frames, no sound, and no CPU until the window is back.
  void waitUntilShown(FramePacer& pacer) {
    input_.cancelAll();
    engine_.settings().writeSoon();  // a game in the background may be ended without a word
    if (mixer_) mixer_->suspend();
    SDL_Event e;
    while (hidden_ && running_ && SDL_WaitEvent(&e)) handle(e);
    if (mixer_) mixer_->wake();
    pacer.restart();
  }

  void waitForGpu() {
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer_.get(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  }

  void updateSizes() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    SDL_GetRendererOutputSize(renderer_.get(), &dw, &dh);
    if (dw <= 0 || dh <= 0) return;
    input_.setSizes(ww, wh, dw, dh);
    if (dw != drawableW_ || dh != drawableH_) {
      drawableW_ = dw;
      drawableH_ = dh;
      // setScreenSize also resets the safe area: SDL2 reports no cut-outs, so it is the whole screen.
      engine_.camera().setScreenSize(static_cast<float>(dw), static_cast<float>(dh));
    }
  }

  Engine& engine_;
  WindowOptions options_;
  SdlInputMapper input_;
  WindowPtr window_;
  RendererPtr renderer_;
  std::unique_ptr<SdlDrawer> drawer_;
  SdlMixerBackend* mixer_ = nullptr;    // owned by the engine's audio system once taken
  SdlDeviceBackend* device_ = nullptr;  // owned by the engine's device
  DrawList list_;
  RedrawGate gate_;
  long long shown_ = 0;      // frames shown
  long long framesRun_ = 0;  // frames the loop ran, shown or left out unchanged
  int drawnLoads_ = 0;       // the scene manager's load count at the last frame shown
  int drawableW_ = 0, drawableH_ = 0;
  bool running_ = true, hidden_ = false, waitForGpu_ = false, vsync_ = false;
  BackgroundMixer sound_;  // the last member, so its thread is joined before anything else closes
};

}  // namespace

int runWindow(Engine& engine, const WindowOptions& options, const std::function<bool()>& firstScene) {
  SdlSession session({SDL_INIT_EVENTS, false});
  if (!session.ok()) {
    log("cannot start SDL: " + session.error());
    return 1;
  }
  // The drawer and the backends go before the session shuts SDL down.
  WindowLoop loop(engine, options);
  const int status = loop.run(firstScene);
  if (options.quitAtOnce) options.quitAtOnce(status);
  return status;
}

int runWindowDriven(Engine& engine, const WindowOptions& options,
                    const std::function<bool(const std::function<bool()>& show)>& advance) {
  SdlSession session({SDL_INIT_EVENTS, false});
  if (!session.ok()) {
    log("cannot start SDL: " + session.error());
    return 1;
  }
  WindowLoop loop(engine, options);
  return loop.drive(advance);
}

int takeScreenshot(Engine& engine, const ScreenshotOptions& options, const std::function<bool()>& advance) {
  if (options.out.empty()) {
    log("no file named for the screenshot");
    return 1;
  }
  SdlSession session({0, true});
  if (!session.ok()) {
    log("cannot start SDL: " + session.error());
    return 1;
  }
  int w = std::clamp(options.width, 1, kMaxSide), h = std::clamp(options.height, 1, kMaxSide);
  // The game lays out for the picture's size from its first frame on.
  engine.camera().setScreenSize(static_cast<float>(w), static_cast<float>(h));
  bool advanced = !advance || advance();

  // A software renderer on a plain surface: the same drawing as the window, with no display or GPU.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    log(std::string("cannot make the screenshot: ") + SDL_GetError());
    return 1;
  }
  bool saved = false;
  {
    RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
      log(std::string("cannot make the screenshot: ") + SDL_GetError());
      return 1;
    }
    SdlDrawer drawer(renderer.get(), drawerDef(engine));
    DrawList list;
    drawFrame(engine, drawer, list);
    SDL_RenderPresent(renderer.get());
  }
  saved = IMG_SavePNG(surface.get(), options.out.string().c_str()) == 0;
  if (!saved) log("cannot write the screenshot " + options.out.string() + ": " + IMG_GetError());
  return advanced && saved ? 0 : 1;
}

}  // namespace engine::sdl
