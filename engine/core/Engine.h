#pragma once
// The engine: owns the world, the clock, every module, and runs one frame at a time.
//
// Frame order (each game callback at the callback boundary):
//   starts → fixed steps (fixedUpdate, physics step, trigger contacts) as many as are due →
//   pointer events to colliders → user-interface clicks → starts of components added meanwhile →
//   update → delayed calls and timed sequences → tweens → animation and particles → lateUpdate →
//   HTTP polling → end of frame: destruction, then a requested scene load.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"

namespace engine {

class World;
class Clock;
class Scheduler;
class TweenManager;
class SceneManager;
class Input;
class Camera;
class Trace;
class Random;
class AssetCatalogue;
class Layers;
class PhysicsWorld;
class RenderWorld;
class AudioSystem;
class UiSystem;
class SettingsStore;
class Device;
class HttpClient;
class Component;

struct EngineConfig {
  std::filesystem::path contentDir;    // holds build.json, scenes/, sprites/, sounds/, clips/
  std::filesystem::path settingsFile;  // empty: settings live in memory only
  uint32_t seed = 1;
};

class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine that is running (the most recently created one still alive).
  static Engine& current();
  static Engine* currentOrNull();

  [[nodiscard]] const EngineConfig& config() const { return config_; }
  World& world() { return *world_; }
  Clock& clock() { return *clock_; }
  Scheduler& scheduler() { return *scheduler_; }
  TweenManager& tweens() { return *tweens_; }
  SceneManager& scenes() { return *scenes_; }
  Input& input() { return *input_; }
  Camera& camera() { return *camera_; }
  Trace& trace() { return *trace_; }
  Random& random() { return *random_; }
  AssetCatalogue& assets() { return *assets_; }
  Layers& layers() { return *layers_; }
  PhysicsWorld& physics() { return *physics_; }
  RenderWorld& render() { return *render_; }
  AudioSystem& audio() { return *audio_; }
  UiSystem& ui() { return *ui_; }
  SettingsStore& settings() { return *settings_; }
  Device& device() { return *device_; }
  HttpClient& http() { return *http_; }

  /// Runs one frame of `unscaledSeconds` (1/60 in headless runs).
  void frame(float unscaledSeconds);
  /// Asks the platform to quit; the frame loop ends after the current frame.
  void quit();
  [[nodiscard]] bool quitRequested() const { return quitRequested_; }

  /// Runs game code at the callback boundary: a ContentError (or any other exception) ends only this
  /// call, with one log line naming the component, the moment and what was missing.
  template <class F>
  bool guard(const Component* who, const char* moment, F&& fn) noexcept {
    try {
      fn();
      return true;
    } catch (const std::exception& e) {
      reportStopped(who, moment, e.what());
    } catch (...) {
      reportStopped(who, moment, "unknown error");
    }
    return false;
  }

 private:
  void reportStopped(const Component* who, const char* moment, const char* what) noexcept;

  EngineConfig config_;
  Engine* previous_ = nullptr;
  std::unique_ptr<Trace> trace_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<AssetCatalogue> assets_;
  std::unique_ptr<Layers> layers_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Camera> camera_;
  std::unique_ptr<World> world_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<RenderWorld> render_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<SceneManager> scenes_;
  bool quitRequested_ = false;
};

}  // namespace engine
