#pragma once
// Moves its object (and the colliders on it and its children) by physics.
//
// Dynamic bodies fall with gravity, take forces and impulses and collide with non-trigger colliders.
// Kinematic bodies move only by their velocity and by whatever moves their transform; they are not
// pushed and push nothing, but their triggers and colliders meet every other collider, static ones
// included. Writing the object's transform teleports the body at the next step (its velocity is kept).
// The body keeps its velocity while disabled and resumes with it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

class b2Body;

namespace engine {

class PhysicsWorld;

// Final: the physics world recognises a body among an object's components by its exact type.
class Rigidbody final : public Component {
 public:
  bool isKinematic = false;     // follows its transform and velocity only
  float mass = 1;               // kilograms; values that are not positive count as 1
  float gravityScale = 1;       // multiplies the world's gravity; 0 floats
  float linearDrag = 0;         // per second, slows the velocity
  float angularDrag = 0.05f;    // per second, slows the spin
  bool freezeRotation = false;  // physics never turns the object

  static void describe(TypeBuilder<Rigidbody>& t);

  /// A force in newtons, applied during the next physics step (dynamic bodies only).
  void addForce(Vec2 force);
  /// An impulse in newton-seconds, changing the velocity at once (dynamic bodies only).
  void addImpulse(Vec2 impulse);
  /// World units per second.
  [[nodiscard]] Vec2 velocity() const;
  void setVelocity(Vec2 v);
  /// Degrees per second, counter-clockwise.
  [[nodiscard]] float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  /// The mass the body moves with (kilograms).
  [[nodiscard]] float effectiveMass() const { return mass > 0 && mass < 1e30f ? mass : 1.0f; }

  void onEnable() override;
  void onDisable() override;
  ~Rigidbody() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;  // set while registered
  b2Body* body_ = nullptr;
  Vec2 velocity_;              // world units per second, kept while not registered
  float angularVelocity_ = 0;  // degrees per second, kept while not registered
  Vec2 pendingForce_;          // newtons, for the next step
  Vec2 syncedPosition_;        // world units: where the transform was when body and transform agreed
  float syncedAngle_ = 0;      // degrees, likewise
  float appliedMass_ = 0;      // the mass last given to the body; 0 forces a new mass
};

}  // namespace engine
