/*
 * Buffers motion requests for a Box2D body that may not exist yet. Setters store the value in the
 * component and also pass it to body_ when there is one; getters prefer the body's own value,
 * since simulation changes it. Non-finite input is dropped before it can reach the simulation.
 */
#include "engine/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Context.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
bool finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
  t.field("isKinematic", &Rigidbody::isKinematic);
  t.field("mass", &Rigidbody::mass);
  t.field("gravityScale", &Rigidbody::gravityScale);
  t.field("linearDrag", &Rigidbody::linearDrag);
  t.field("angularDrag", &Rigidbody::angularDrag);
  t.field("freezeRotation", &Rigidbody::freezeRotation);
}

Rigidbody::~Rigidbody() {
  if (world_) world_->forgetBody(*this);
}

// Forces add up here until the world uses them: two calls with 3 N make 6 N.
void Rigidbody::addForce(Vec2 force) {
  if (isKinematic || !finite(force)) return;
  pendingForce_ += force;
}

// Changes velocity by impulse over effectiveMass(), so a mass of 0 never divides: 6 N·s on 2 kg
// adds 3 units per second.
void Rigidbody::addImpulse(Vec2 impulse) {
  if (isKinematic || !finite(impulse)) return;
  setVelocity(velocity() + impulse / effectiveMass());
}

Vec2 Rigidbody::velocity() const {
  if (!body_) return velocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody::setVelocity(Vec2 v) {
  if (!finite(v)) return;
  velocity_ = v;
  if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody::angularVelocity() const {
  if (!body_) return angularVelocity_;
  // Box2D works in radians, this interface in degrees.
  return body_->GetAngularVelocity() * kRadToDeg;
}

void Rigidbody::setAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return;
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody::onEnable() {
  context().system<PhysicsWorld>().addBody(*this);
}

void Rigidbody::onDisable() {
  if (world_) world_->removeBody(*this);
}

}  // namespace engine
