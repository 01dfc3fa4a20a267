#include "engine/backend/web/WebRunner.h"

#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/backend/sdl/SdlDeviceBackend.h"
#include "engine/backend/sdl/SdlDrawer.h"
#include "engine/backend/sdl/SdlInputMapper.h"
#include "engine/backend/sdl/SdlMixerBackend.h"
#include "engine/backend/sdl/SdlSession.h"
#include "engine/backend/sdl/TextCache.h"
#include "engine/backend/web/WebStorage.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"  // UiSystem.h uses it without including it
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

extern "C" void kitchen_web_keep_sdl_helpers();  // web_library.js

namespace engine::web {
namespace {

constexpr const char* kTitle = "Little Kitchen";
constexpr double kMaxFrameMs = 100;       // a longer gap (a slow first frame) counts as this much game time
constexpr int kSettingsCheckFrames = 15;  // the settings file is brought up to date this often

/// Links leave in a new tab of the browser (never in place of the game), with no way back into the page.
bool openInNewTab(const std::string& url) {
  // clang-format off
  return EM_ASM_INT({
    var w = window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer');
    return (w || window.kitchenOpenedTab) ? 1 : 0;
  }, url.c_str()) != 0;
  // clang-format on
}

/// The desktop's device services, with the page's safe area as the system's cut-outs.
class WebDeviceBackend final : public DeviceBackend {
 public:
  WebDeviceBackend() : sdl_(&openInNewTab) {}
  void vibrate() override {
    EM_ASM(
        {
          if (navigator.vibrate) navigator.vibrate($0);
        },
        sdl::SdlDeviceBackend::kVibrationMs);
  }
  void setKeepScreenOn(bool on) override { keepOn_ = on; }
  bool openUrl(const std::string& url) override { return sdl_.openUrl(url); }
  void quit() override { sdl_.quit(); }
  [[nodiscard]] SafeAreaInsets cutOuts() const override { return insets_; }
  void setInsets(SafeAreaInsets insets) { insets_ = insets; }

 private:
  sdl::SdlDeviceBackend sdl_;
  SafeAreaInsets insets_;
  bool keepOn_ = false;
};

class PageLoop {
 public:
  explicit PageLoop(Engine& engine) : engine_(engine), input_(engine.input()) {}

  bool setUp(const std::function<bool()>& firstScene) {
    if (!session_.ok()) {
      log("cannot start SDL: " + session_.error());
      return false;
    }
    // The canvas takes the page's size in CSS pixels; SDL gives it the device's pixels behind them.
    int w = 0, h = 0;
    cssSize(w, h);
    window_ = SDL_CreateWindow(kTitle, 0, 0, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      log(std::string("cannot open the canvas: ") + SDL_GetError());
      return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) {
      log(std::string("cannot draw in the canvas: ") + SDL_GetError());
      return false;
    }
    sdl::SdlDrawerDef def;
    def.fontFile = sdl::TextCache::findFont(engine_.config().contentDir);
    drawer_ = std::make_unique<sdl::SdlDrawer>(renderer_, def);
    auto device = std::make_unique<WebDeviceBackend>();
    device_ = device.get();
    engine_.device().setBackend(std::move(device));
    updateSizes();
    if (firstScene && !firstScene()) return false;
    last_ = emscripten_get_now();
    return true;
  }

  void frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) quit_ = true;
      input_.handle(e);
    }
    if (quit_ || engine_.quitRequested()) return stop();
    double now = emscripten_get_now();
    double ms = std::clamp(now - last_, 0.0, kMaxFrameMs);
    last_ = now;
    updateSizes();
    double workStart = emscripten_get_now();
    engine_.frame(static_cast<float>(ms / 1000.0));
    if (engine_.quitRequested()) return stop();
    present();
    if (measuring_) {
      // The benchmark waits for the drawing to be done, as the desktop's offscreen window does (unless
      // asked for the frame's own work alone).
      if (measureSync_) {
        Uint32 pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
      }
      workMs_ += emscripten_get_now() - workStart;
      ++measuredFrames_;
    }
    if (++frames_ % kSettingsCheckFrames == 0) writeSettings();
  }

  void setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) {
      // Hidden tab or locked phone: no frames, no sound, no game time, and the settings are saved, as a
      // page in the background may be closed without a word.
      input_.cancelAll();
      writeSettings();
      if (mixer_) mixer_->suspend();
      emscripten_pause_main_loop();
    } else {
      if (mixer_) mixer_->wake();
      last_ = emscripten_get_now();
      emscripten_resume_main_loop();
    }
  }

  /// The first touch or key: only now may the page make sound.
  void unlockSound() {
    if (soundTried_) return;
    soundTried_ = true;
    SdlMixerOpen opened = sdl::SdlMixerBackend::finishOpen(sdl::SdlMixerBackend::attemptOpen());
    if (!opened.message.empty()) log(opened.message);
    if (opened.mixer) {
      mixer_ = opened.mixer.get();
      engine_.audio().setBackend(std::move(opened.mixer));
      if (hidden_) mixer_->suspend();
    }
  }

  void back() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = SDLK_AC_BACK;
      e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
      SDL_PushEvent(&e);
    }
  }

  void setInsets(SafeAreaInsets insets) {
    if (device_) device_->setInsets(insets);
  }

  [[nodiscard]] long long frames() const { return frames_; }

  /// Starts (or restarts) adding up the time each frame takes, drawing finished (benchmarks).
  void measure(bool sync) {
    measuring_ = true;
    measureSync_ = sync;
    workMs_ = 0;
    measuredFrames_ = 0;
  }
  [[nodiscard]] double measuredMs() const { return measuredFrames_ ? workMs_ / measuredFrames_ : 0; }

  [[nodiscard]] int setting(const std::string& key) const {
    return engine_.settings().hasKey(key) ? engine_.settings().getInt(key) : -1;
  }

  [[nodiscard]] std::string settingsJson() const {
    return nlohmann::json(engine_.settings().values()).dump();
  }

  /// Where an object is, in the page's CSS pixels from the top left, as a page's test finds what to touch
  /// (the way the playthrough scripts aim: a collider's centre, a UI rectangle's centre, else its position).
  std::string locate(const std::string& name) {
    nlohmann::json out = {{"scene", engine_.scenes().currentName()}, {"frames", frames_}};
    SceneObject* o = name.empty() ? nullptr : engine_.world().find(name);
    out["found"] = o != nullptr;
    if (o) {
      Camera& cam = engine_.camera();
      Vec2 p;
      if (auto c = engine_.physics().colliderCenter(*o))
        p = cam.worldToScreen(*c);
      else if (auto r = engine_.ui().rectCenter(*o))
        p = *r;
      else
        p = cam.worldToScreen(o->transform().position().xy());
      int ww = 0, wh = 0;
      SDL_GetWindowSize(window_, &ww, &wh);
      float sx = drawableW_ > 0 ? static_cast<float>(ww) / drawableW_ : 1;
      float sy = drawableH_ > 0 ? static_cast<float>(wh) / drawableH_ : 1;
      out["active"] = o->activeInHierarchy();
      if (const auto* text = o->getComponent<Text>()) out["text"] = text->text;
      out["x"] = p.x * sx;
      out["y"] = (static_cast<float>(drawableH_) - p.y) * sy;
    }
    return out.dump();
  }

 private:
  using SdlMixerOpen = sdl::SdlMixerBackend::Opened;

  static void cssSize(int& w, int& h) {
    w = std::max(1, EM_ASM_INT({ return window.innerWidth | 0; }));
    h = std::max(1, EM_ASM_INT({ return window.innerHeight | 0; }));
  }

  void updateSizes() {
    int w = 0, h = 0;
    cssSize(w, h);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (w != ww || h != wh) SDL_SetWindowSize(window_, w, h);
    int dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    if (dw <= 0 || dh <= 0) return;
    input_.setSizes(ww, wh, dw, dh);
    if (dw != drawableW_ || dh != drawableH_) {
      drawableW_ = dw;
      drawableH_ = dh;
      SDL_RenderSetViewport(renderer_, nullptr);
      engine_.camera().setScreenSize(static_cast<float>(dw), static_cast<float>(dh));
    }
  }

  void present() {
    const bool newScene = engine_.scenes().loadCount() != drawnLoads_;
    list_.clear();
    list_.cameraPosition = engine_.camera().position();
    list_.cameraHalfHeight = engine_.camera().halfHeight();
    list_.cameraPans = engine_.camera().pans();
    engine_.render().collect(list_);
    engine_.ui().collect(list_);
    drawer_->draw(list_);
    SDL_RenderPresent(renderer_);
    if (newScene) {
      drawnLoads_ = engine_.scenes().loadCount();
      drawer_->textures().dropUnused();
      drawer_->texts().dropUnused();
    }
    if (!firstShown_) {
      firstShown_ = true;
      EM_ASM({
        if (Module.onFirstFrame) Module.onFirstFrame();
      });
    }
  }

  void writeSettings() {
    SettingsStore& s = engine_.settings();
    if (s.file().empty()) return;
    int before = s.writeCount();
    s.flush();
    if (s.writeCount() != before) persist();
  }

  void stop() {
    writeSettings();
    emscripten_cancel_main_loop();
    EM_ASM({
      if (Module.onQuit) Module.onQuit();
    });
  }

  Engine& engine_;
  sdl::SdlSession session_{{SDL_INIT_EVENTS, false}};
  sdl::SdlInputMapper input_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<sdl::SdlDrawer> drawer_;
  WebDeviceBackend* device_ = nullptr;
  sdl::SdlMixerBackend* mixer_ = nullptr;
  DrawList list_;
  double last_ = 0;
  double workMs_ = 0;
  long long measuredFrames_ = 0;
  bool measuring_ = false, measureSync_ = true;
  long long frames_ = 0;
  int drawnLoads_ = 0, drawableW_ = 0, drawableH_ = 0;
  bool hidden_ = false, quit_ = false, soundTried_ = false, firstShown_ = false;
};

PageLoop* page = nullptr;  // lives as long as the page

void frameCallback(void* loop) {
  static_cast<PageLoop*>(loop)->frame();
}

}  // namespace

bool start(Engine& engine, const std::function<bool()>& firstScene) {
  kitchen_web_keep_sdl_helpers();
  // SDL's own keyboard handling would swallow the page's keys; the game needs Escape only.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  page = new PageLoop(engine);
  if (!page->setUp(firstScene)) return false;
  // 0: at the display's rate (requestAnimationFrame); false: main() returns and the page keeps running.
  emscripten_set_main_loop_arg(&frameCallback, page, 0, false);
  return true;
}

}  // namespace engine::web

// Called by the page (web/loader.js).
extern "C" {
EMSCRIPTEN_KEEPALIVE void kitchen_web_visibility(int hidden) {
  if (engine::web::page) engine::web::page->setHidden(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void kitchen_web_back() {
  if (engine::web::page) engine::web::page->back();
}
EMSCRIPTEN_KEEPALIVE void kitchen_web_sound_unlocked() {
  if (engine::web::page) engine::web::page->unlockSound();
}
/// The safe area's insets in CSS pixels (env(safe-area-inset-*)); the game counts in the canvas's pixels.
EMSCRIPTEN_KEEPALIVE void kitchen_web_safe_area(double left, double top, double right, double bottom) {
  if (!engine::web::page) return;
  float r = static_cast<float>(emscripten_get_device_pixel_ratio());
  engine::web::page->setInsets({static_cast<float>(left) * r, static_cast<float>(top) * r,
                                static_cast<float>(right) * r, static_cast<float>(bottom) * r});
}
/// JSON: the scene, the frames shown, where the named object is (see PageLoop::locate) and its text if it
/// shows one. The string
/// stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* kitchen_web_locate(const char* name) {
  static std::string answer;
  answer = engine::web::page ? engine::web::page->locate(name ? name : "") : "{}";
  return answer.c_str();
}
/// Every setting, as JSON (the page's test checks what a reload kept).
EMSCRIPTEN_KEEPALIVE const char* kitchen_web_settings() {
  static std::string answer;
  answer = engine::web::page ? engine::web::page->settingsJson() : "{}";
  return answer.c_str();
}
/// A setting's value; -1 when it is not set.
EMSCRIPTEN_KEEPALIVE int kitchen_web_setting(const char* key) {
  if (!engine::web::page || !key) return -1;
  return engine::web::page->setting(key);
}
/// Benchmarks: kitchen_web_measure(wait) starts adding up the frames' times (wait: each until the drawing is
/// done), kitchen_web_measured_ms() is the
/// mean since, in milliseconds.
EMSCRIPTEN_KEEPALIVE void kitchen_web_measure(int waitForDrawing) {
  if (engine::web::page) engine::web::page->measure(waitForDrawing != 0);
}
EMSCRIPTEN_KEEPALIVE double kitchen_web_measured_ms() {
  return engine::web::page ? engine::web::page->measuredMs() : 0;
}
EMSCRIPTEN_KEEPALIVE double kitchen_web_frames() {
  return engine::web::page ? static_cast<double>(engine::web::page->frames()) : 0;
}
}
