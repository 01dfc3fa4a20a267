/*
 * Builds the modules in dependency order, publishes them through the base Context, drives them
 * frame by frame and takes them down in a set order. Construction order matters because later
 * modules are handed earlier ones, and several lambdas capture the engine and read its members
 * only when called. Each frame gives the real duration to the clock, which answers with a count of
 * fixed steps and the delta that the other systems advance by.
 */
#include "engine/runtime/Engine.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetCatalogue.h"
#include "engine/core/Clock.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Device.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/runtime/HeadlessAudioBackend.h"
#include "engine/runtime/HeadlessDevice.h"
#include "engine/runtime/SceneManager.h"
#include "engine/time/TweenManager.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Engine& Engine::current() {
  return Context::current().owner();
}
Engine* Engine::currentOrNull() {
  Context* c = Context::currentOrNull();
  return c ? &c->owner() : nullptr;
}

Engine::Engine(EngineConfig config) : Context(this), config_(std::move(config)) {
  trace_ = std::make_unique<Trace>();
  clock_ = std::make_unique<Clock>();
  trace_->setClock(clock_.get());
  setLogSink([this](std::string_view text) {
    if (trace_->listening()) trace_->emit({{"ev", "log"}, {"text", std::string(text)}});
  });
  random_ = std::make_unique<Random>(config_.seed);
  registerEngineTypes();
  assets_ = std::make_unique<AssetCatalogue>(config_.contentDir);
  installAssetLoaders(*assets_);
  layers_ = std::make_unique<Layers>();
  settings_ = std::make_unique<SettingsStore>(config_.settingsFile);
  settings_->onWrite = [this](const std::string& key, int value) {
    if (trace_->listening()) trace_->emit({{"ev", "setting"}, {"key", key}, {"value", value}});
  };
  input_ = std::make_unique<Input>();
  camera_ = std::make_unique<Camera>();
  // The factory dereferences camera_ when it is called, so the camera has to exist before a
  // headless device is made.
  device_ = std::make_unique<Device>(*this, [this] { return std::make_unique<HeadlessDevice>(*camera_); });
  http_ = std::make_unique<HttpClient>(*this);
  world_ = std::make_unique<World>(*this);
  scheduler_ = std::make_unique<Scheduler>(*this);
  tweens_ = std::make_unique<TweenManager>(*this);
  physics_ = std::make_unique<PhysicsWorld>(*this);
  render_ = std::make_unique<RenderWorld>(*this);
  // The router is handed four modules by reference: they must be built before it, and the
  // destructor resets it before render and physics.
  pointer_ = std::make_unique<PointerRouter>(*this, *input_, *camera_, *physics_, *render_);
  audio_ = std::make_unique<AudioSystem>(*this, [] { return std::make_unique<HeadlessAudioBackend>(); });
  ui_ = std::make_unique<UiSystem>(*this);
  scenes_ = std::make_unique<SceneManager>(*this);
  provide(settings_.get());
  provide(input_.get());
  provide(camera_.get());
  provide(device_.get());
  provide(http_.get());
  provide(tweens_.get());
  provide(physics_.get());
  provide(render_.get());
  provide(pointer_.get());
  provide(audio_.get());
  provide(ui_.get());
  provide(scenes_.get());
  wireModules();
  scenes_->onSceneLoaded([this](const std::string&) { settings_->writeSoon(); });
}

Engine::~Engine() {
  // Game objects first (their components talk to the modules), then the modules.
  world_->destroySceneObjects();
  for (auto& o : world_->objects()) world_->destroy(o.get());
  world_->flushDestroyed();
  scheduler_->clear();
  scenes_.reset();
  ui_.reset();
  audio_.reset();
  pointer_.reset();
  render_.reset();
  physics_.reset();
  tweens_.reset();
  scheduler_.reset();
  world_.reset();
  // The sink captures this engine and uses trace_, which belongs to the base and so outlives the
  // resets above; it must be gone before the base is destroyed.
  setLogSink(nullptr);
}

void Engine::wireModules() {
  // The hook is a static of BoxCollider, shared by all engines in the process, so it is set once
  // and captures nothing that could die with one engine.
  static bool boxesFitPictures = false;
  if (!boxesFitPictures) {
    boxesFitPictures = true;
    // A box added in code without a size fits the object's picture, as game code expects of its items.
    BoxCollider::spriteSize = [](const SceneObject& o) -> std::optional<Vec2> {
      auto* sr = o.getComponent<SpriteRenderer>();
      if (!sr || !sr->sprite) return std::nullopt;
      return sr->sprite->worldSize();
    };
  }
  // position and euler are by-value parameters of this lambda, so the pointers passed on are good
  // only during the call.
  world_->setInstantiator([this](const Prefab& prefab, SceneObject* parent, Vec3 position, Vec3 euler) {
    return scenes_->loader().instantiate(prefab, parent, &position, &euler);
  });
}

void Engine::frame(float unscaledSeconds) {
  int steps = clock_->beginFrame(unscaledSeconds);
  input_->beginFrame();
  world_->beginFrame();
  world_->runStarts();
  for (int i = 0; i < steps; ++i) {
    clock_->setInFixedStep(true);
    world_->runFixedUpdate();
    physics_->step(Clock::kFixedStep);
    clock_->setInFixedStep(false);
  }
  ui_->dispatch();
  pointer_->dispatch();
  world_->runStarts();
  world_->runUpdate();
  // Both deltas go in, so delayed calls and tweens can run on scaled or real time.
  scheduler_->update(clock_->deltaTime(), unscaledSeconds);
  tweens_->update(clock_->deltaTime(), unscaledSeconds);
  render_->update(clock_->deltaTime());
  world_->runLateUpdate();
  audio_->update();
  http_->poll();
  world_->endFrame();
  world_->flushDestroyed();
  // Must run when the world is no longer walking its objects: otherwise loadNow and loadFile would
  // put the request back into pending_ and the scene would not change.
  scenes_->applyPending();
  clock_->endFrame();
}

}  // namespace engine
