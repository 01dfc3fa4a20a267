#pragma once
// One Box2D world per scene; colliders, rigid bodies, trigger contacts, queries and pointer picking.
#include <optional>

#include "engine/core/Math.h"

namespace engine {
class Engine;
class SceneObject;
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine) : engine_(engine) {}
  ~PhysicsWorld();
  /// One fixed step, then trigger contacts are dispatched.
  void step(float dt);
  /// Pointer down/drag/up to the top-most collider under the primary pointer.
  void dispatchPointer();
  /// The world centre of the first enabled collider on `object`, if it has one (scripts aim here).
  [[nodiscard]] std::optional<Vec2> colliderCenter(const SceneObject& object) const;

 private:
  Engine& engine_;
};
}  // namespace engine
