#pragma once
// The composition root: owns the world, the clock and one of every module's systems, registers every
// module's types, picks the headless backends until the executable installs others, and runs one frame
// at a time. Modules reach each other through the Context it derives from; only code above engine/runtime
// (the backends' window runner, the harness, the game, the executable) includes this header.
//
// Frame order (each game callback at the callback boundary; docs/ARCHITECTURE.md tells it in full):
//   starts → fixed steps (fixedUpdate, physics step, trigger contacts) as many as are due →
//   user-interface clicks → pointer events to colliders → starts of components added meanwhile →
//   update → delayed calls and timed sequences → tweens → animation and particles → lateUpdate →
//   audio, HTTP polling → end of frame: destruction, then a requested scene load. Nothing is freed
//   before the end of the frame, whatever a callback asks for.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Context.h"

namespace engine {

class TweenManager;
class SceneManager;
class Input;
class Camera;
class PhysicsWorld;
class RenderWorld;
class AudioSystem;
class UiSystem;
class SettingsStore;
class Device;
class HttpClient;
class PointerRouter;

struct EngineConfig {
  std::filesystem::path contentDir;    // holds build.json, scenes/, sprites/, sounds/, clips/
  std::filesystem::path settingsFile;  // empty: settings live in memory only
  uint32_t seed = 1;
};

class Engine : public Context {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();

  /// The engine that is running (the most recently created one still alive).
  static Engine& current();
  static Engine* currentOrNull();

  [[nodiscard]] const EngineConfig& config() const { return config_; }
  TweenManager& tweens() { return *tweens_; }
  SceneManager& scenes() { return *scenes_; }
  Input& input() { return *input_; }
  Camera& camera() { return *camera_; }
  PhysicsWorld& physics() { return *physics_; }
  RenderWorld& render() { return *render_; }
  AudioSystem& audio() { return *audio_; }
  UiSystem& ui() { return *ui_; }
  SettingsStore& settings() { return *settings_; }
  Device& device() { return *device_; }
  HttpClient& http() { return *http_; }

  PointerRouter& pointer() { return *pointer_; }

  /// Runs one frame of `unscaledSeconds` (1/60 in headless runs).
  void frame(float unscaledSeconds);

 private:
  /// Connects modules that meet only here (a box without a size fits its object's picture, a prefab
  /// instantiated in code goes through the scene loader).
  void wireModules();

  EngineConfig config_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Camera> camera_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<PointerRouter> pointer_;
  std::unique_ptr<RenderWorld> render_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<SceneManager> scenes_;
};

}  // namespace engine
