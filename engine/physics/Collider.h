#pragma once
// Base of the box, circle and capsule colliders.
//
// A collider follows its object's world transform (position, z rotation and scale). It is carried by the
// first enabled Rigidbody on its object or a parent; without one it is static. It takes part in physics
// while it is enabled on an active object (it registers with the PhysicsWorld in onEnable and leaves in
// onDisable, which ends its contacts). A zero scale, or a size that scales below kMinExtent, takes part in
// nothing: no contacts, no query results, no pointer events.
//
// Fields may be written at any time (a collider added in code is usually configured right after
// addComponent); the change reaches the physics world at the next physics step or query.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody;

/// One primitive of a collider in its object's frame, after the object's scale (world units).
struct ColliderShape {
  enum class Kind { Box, Circle };
  Kind kind = Kind::Box;
  Vec2 center;       // world units from the object's origin, before the object's rotation
  Vec2 halfExtents;  // boxes only, world units
  float angle = 0;   // boxes only, radians relative to the object
  float radius = 0;  // circles only, world units
};

class Collider : public Component {
 public:
  /// Anything thinner than this (world units, after scale) cannot be handed to the physics library.
  static constexpr float kMinExtent = 0.001f;

  Collider();
  ~Collider() override;

  Vec2 offset;             // world units before the object's scale, from the object's origin
  bool isTrigger = false;  // a trigger senses contacts (onTriggerEnter/Stay/Exit) and pushes nothing

  static void describe(TypeBuilder<Collider>& t);

  /// Creation order of colliders: the tie-break of every query order and of pointer picking.
  [[nodiscard]] uint64_t serial() const { return serial_; }
  /// The rigid body that carries this collider (on its object or a parent); nullptr while static or
  /// not registered.
  [[nodiscard]] Rigidbody* attachedRigidbody() const { return body_; }
  /// Registered with the physics world (enabled on an active object).
  [[nodiscard]] bool registered() const { return world_ != nullptr; }
  /// World centre: the object's transform applied to `offset`.
  [[nodiscard]] Vec2 worldCenter() const;

  /// The primitives for a world scale `scale`; appends nothing when the result would be degenerate.
  virtual void buildShapes(Vec2 scale, std::vector<ColliderShape>& out) const = 0;
  /// The fields of its own that buildShapes reads (offset aside), unused ones 0.
  using ShapeInputs = std::array<float, 4>;
  [[nodiscard]] virtual ShapeInputs shapeInputs() const = 0;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  uint64_t serial_;
  PhysicsWorld* world_ = nullptr;     // set while registered
  Rigidbody* body_ = nullptr;         // the carrying rigid body, nullptr when static
  int host_ = -1;                     // the shared static body holding it while no rigid body carries it
  std::vector<b2Fixture*> fixtures_;  // on the host or on the rigid body's body
  std::vector<ColliderShape> built_;  // what fixtures_ were built from, in the carrying body's frame
  bool builtTrigger_ = false;
  // The fields the fixtures were last checked against: unchanged, with no transform changed either,
  // they need no checking again.
  Vec2 syncedOffset_;
  ShapeInputs syncedInputs_{};
  /// Whether a field was written since the last sync (bit for bit: a NaN written again is no change).
  [[nodiscard]] bool fieldsChanged() const;
  void noteFieldsSynced();
};

}  // namespace engine
