#pragma once
// A small component for engine test scenes and scripts (never used by the game): it counts frames and
// pointer events and has operations that move its object, load a scene, start a delayed call and log.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class ScriptProbe : public Component {
 public:
  static constexpr const char* kTypeName = "ScriptProbe";
  static constexpr const char* kDelayedCallLog = "ScriptProbe: delayed call";

  /// Registers the type once per process (scene files and scripts name it "ScriptProbe").
  static void registerType();
  static void describe(TypeBuilder<ScriptProbe>& t);

  // Counters.
  int frames = 0;        // updates since it started
  int presses = 0;       // pointer went down on its collider
  int releases = 0;      // pointer released after a press on it
  int drags = 0;         // frames the pointer was held after a press on it
  int delayedCalls = 0;  // DelayedCall ran
  // Settable values, for checks of the loader and of scripts.
  float value = 0;
  bool flag = false;
  std::string text;       // logged by Log
  std::string sceneName;  // loaded by LoadScene
  float delay = 1;        // seconds before DelayedCall, after StartDelayedCall
  Vec3 step{1, 0, 0};     // moved by Step (world units)
  Ref<SceneObject> target;
  std::vector<Ref<SceneObject>> targets;
  Ref<ScriptProbe> peer;
  /// Probes that are awake and not yet destroyed, in every engine of the process.
  static int live;

  void awake() override;
  void update() override;
  void onDestroy() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;

  // Named operations.
  void Step();
  void LoadScene();
  void StartDelayedCall();
  void DelayedCall();
  void Log();
  void HideTarget();
  void ShowTarget();
  void Quit();

 private:
  bool counted_ = false;
};

}  // namespace engine
