#pragma once
// Base of every component. The engine calls the virtual hooks at fixed moments:
//
//   awake        once, when the component first exists on an active object (after a scene file has set
//                every field and resolved every reference)
//   onEnable     each time it becomes enabled on an object active in the hierarchy
//   start        once, before its first update (for a loaded scene: its first frame, "scene start")
//   fixedUpdate  every fixed step (0.02 s of scaled time), before physics
//   update       every frame; lateUpdate after every update
//   onDisable    when disabled, deactivated, or before destruction while enabled
//   onDestroy    when destroyed (at the end of the frame in which destroy was asked)
//
// Every hook runs at the callback boundary: a ContentError thrown inside it (a gone reference, a missing
// list entry) ends only that call, with one log line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;
class Transform;
class Context;
class Engine;
class Collider;

class Component : public Object {
 public:
  ~Component() override = default;

  [[nodiscard]] SceneObject& object() const { return *owner_; }
  [[nodiscard]] Transform& transform() const;
  /// The running engine's core and its module table (what engine modules use).
  [[nodiscard]] Context& context() const;
  /// The running engine as a whole; its definition is in engine/runtime/Engine.h (for game code).
  [[nodiscard]] Engine& engine() const;

  [[nodiscard]] bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  /// Enabled, and its object is active in the hierarchy.
  [[nodiscard]] bool isActiveAndEnabled() const;

  /// The registered type name ("Spinner"); empty for types that were never registered.
  [[nodiscard]] const std::string& typeName() const { return typeName_; }
  [[nodiscard]] std::string describe() const override;

  template <class T>
  [[nodiscard]] T* getComponent() const;

  // Delayed calls of this component's own named operations (from its operation table), in scaled time.
  // They survive disabling and deactivation and end with the component.
  void invoke(std::string_view operation, float delaySeconds);
  void invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
  void cancelInvoke(std::string_view operation);
  void cancelInvoke();
  [[nodiscard]] bool isInvoking(std::string_view operation) const;
  /// Runs a named operation now, at the callback boundary. False if the type has no such operation.
  bool callOperation(std::string_view operation);

  // Timed sequences; stopped when the component is destroyed or its object deactivated.
  void startCoroutine(Task task);
  void stopAllCoroutines();

  // Lifecycle hooks.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  // The per-frame hooks. These base versions note that the component's type has none of its own, and the
  // world's passes leave it out from then on (a room has thousands of sprites and colliders that never
  // update): an override must never call them.
  virtual void fixedUpdate() { quietHooks_ |= kQuietFixedUpdate; }
  virtual void update() { quietHooks_ |= kQuietUpdate; }
  virtual void lateUpdate() { quietHooks_ |= kQuietLateUpdate; }
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Trigger contacts of a collider on this object with `other`, after each fixed step.
  virtual void onTriggerEnter(Collider& other) {}
  virtual void onTriggerStay(Collider& other) {}
  virtual void onTriggerExit(Collider& other) {}

  // Pointer events on this object's collider: down on the top-most collider under the pointer, drag on
  // every frame while held (wherever the pointer is), up at release.
  virtual void onPointerDown() {}
  virtual void onPointerDrag() {}
  virtual void onPointerUp() {}

 private:
  friend class SceneObject;
  friend class World;
  // The flags first: they fit in the padding at the end of Object.
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
  static constexpr uint8_t kQuietFixedUpdate = 1, kQuietUpdate = 2, kQuietLateUpdate = 4;
  uint8_t quietHooks_ = 0;  // the per-frame hooks the type leaves to these base versions, as seen so far
  SceneObject* owner_ = nullptr;
  std::string typeName_;
};

}  // namespace engine
