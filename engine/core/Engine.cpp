/*
 * Builds the engine's modules, drives them through one frame at a time and takes them down again.
 * Many modules receive the engine itself and can reach the others through it, so the order of
 * construction, of teardown and of the calls within a frame all matter. An exception from guarded
 * game code ends in reportStopped, whose log line goes through the log sink into the trace.
 */
#include "engine/core/Engine.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/harness/Trace.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Device.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/time/Clock.h"
#include "engine/time/Scheduler.h"
#include "engine/time/TweenManager.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {
Engine*& currentEngine() {
  static Engine* e = nullptr;
  return e;
}
}  // namespace

Engine& Engine::current() {
  Engine* e = currentEngine();
  if (!e) missing("engine (none is running)");
  return *e;
}
Engine* Engine::currentOrNull() {
  return currentEngine();
}

// The engine becomes current before any module is built, so current() already answers during
// construction, though accessors for modules not yet built must not be used then.
Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  previous_ = currentEngine();
  currentEngine() = this;
  trace_ = std::make_unique<Trace>();
  clock_ = std::make_unique<Clock>();
  trace_->setClock(clock_.get());
  // The sink captures this engine and writes to its trace, so it is set once the trace exists and
  // cleared in the destructor while the trace is still alive.
  setLogSink([this](std::string_view text) { trace_->emit({{"ev", "log"}, {"text", std::string(text)}}); });
  random_ = std::make_unique<Random>(config_.seed);
  registerEngineTypes();
  assets_ = std::make_unique<AssetCatalogue>(config_.contentDir);
  installAssetLoaders(*assets_);
  layers_ = std::make_unique<Layers>();
  settings_ = std::make_unique<SettingsStore>(config_.settingsFile);
  settings_->onWrite = [this](const std::string& key, int value) {
    trace_->emit({{"ev", "setting"}, {"key", key}, {"value", value}});
  };
  device_ = std::make_unique<Device>(*this);
  http_ = std::make_unique<HttpClient>(*this);
  input_ = std::make_unique<Input>();
  camera_ = std::make_unique<Camera>();
  world_ = std::make_unique<World>(*this);
  scheduler_ = std::make_unique<Scheduler>(*this);
  tweens_ = std::make_unique<TweenManager>(*this);
  physics_ = std::make_unique<PhysicsWorld>(*this);
  render_ = std::make_unique<RenderWorld>(*this);
  audio_ = std::make_unique<AudioSystem>(*this);
  ui_ = std::make_unique<UiSystem>(*this);
  scenes_ = std::make_unique<SceneManager>(*this);
  scenes_->onSceneLoaded([this](const std::string&) { settings_->writeSoon(); });
}

Engine::~Engine() {
  // Game objects first (their components talk to the modules), then the modules.
  world_->destroySceneObjects();
  for (auto& o : world_->objects()) world_->destroy(o.get());
  world_->flushDestroyed();
  // Pending calls and sequences are dropped while the modules they may refer to still exist; the
  // resets below then run in reverse order of construction.
  scheduler_->clear();
  scenes_.reset();
  ui_.reset();
  audio_.reset();
  render_.reset();
  physics_.reset();
  tweens_.reset();
  scheduler_.reset();
  world_.reset();
  setLogSink(nullptr);
  // An engine that is no longer the current one leaves the pointer alone, so a newer engine stays
  // current.
  if (currentEngine() == this) currentEngine() = previous_;
}

void Engine::frame(float unscaledSeconds) {
  int steps = clock_->beginFrame(unscaledSeconds);
  input_->beginFrame();
  world_->runStarts();
  // The clock decides how many fixed steps this frame owes. With 0 the loop is skipped and physics
  // does not advance; with 2, fixedUpdate and the physics step alternate twice, each time over the
  // same fixed length.
  for (int i = 0; i < steps; ++i) {
    clock_->setInFixedStep(true);
    world_->runFixedUpdate();
    physics_->step(Clock::kFixedStep);
    clock_->setInFixedStep(false);
  }
  ui_->dispatch();
  physics_->dispatchPointer();
  // Components added by the fixed steps, clicks or pointer events get their start here, before the
  // update that follows.
  world_->runStarts();
  world_->runUpdate();
  // Both times are passed on because waits come in two kinds: at time scale 0 the scaled delta is
  // 0, while real-time waits keep counting.
  scheduler_->update(clock_->deltaTime(), unscaledSeconds);
  tweens_->update(clock_->deltaTime(), unscaledSeconds);
  render_->update(clock_->deltaTime());
  world_->runLateUpdate();
  audio_->update();
  http_->poll();
  world_->flushDestroyed();
  // A requested scene is loaded only after destroyed objects are flushed and the frame's callbacks
  // are over, so no update runs half in one scene and half in the next.
  scenes_->applyPending();
  clock_->endFrame();
}

void Engine::quit() {
  if (!quitRequested_) trace_->emit({{"ev", "quit"}});
  quitRequested_ = true;
}

void Engine::reportStopped(const Component* who, const char* moment, const char* what) noexcept {
  try {
    std::string line = who ? who->describe() : std::string("engine callback");
    line += " stopped in ";
    line += moment;
    line += ": ";
    line += what;
    log(line);
  } catch (...) {
  }
}

}  // namespace engine
