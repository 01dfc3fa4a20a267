#include "engine/physics/Collider.h"

#include <atomic>

#include "engine/core/Context.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
std::atomic<uint64_t> nextSerial{1};
}

Collider::Collider() : serial_(nextSerial++) {}

Collider::~Collider() {
  // Normally onDisable has already left the world; this covers a collider freed without it.
  if (world_) world_->forgetCollider(*this);
}

void Collider::describe(TypeBuilder<Collider>& t) {
  t.field("offset", &Collider::offset);
  t.field("isTrigger", &Collider::isTrigger);
}

Vec2 Collider::worldCenter() const {
  return transform().transformPoint(Vec3(offset)).xy();
}

void Collider::onEnable() {
  context().system<PhysicsWorld>().addCollider(*this);
}

void Collider::onDisable() {
  if (world_) world_->removeCollider(*this);
}

}  // namespace engine
