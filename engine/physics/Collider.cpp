#include "engine/physics/Collider.h"

#include <atomic>
#include <cstdint>
#include <cstring>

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

bool Collider::fieldsChanged() const {
  // Compared bit for bit, so a NaN written into a field still counts as a change. (memcpy, not
  // std::bit_cast: the browser build's standard library does not have it yet.)
  auto bits = [](float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  if (isTrigger != builtTrigger_ || bits(offset.x) != bits(syncedOffset_.x) ||
      bits(offset.y) != bits(syncedOffset_.y))
    return true;
  const ShapeInputs now = shapeInputs();
  for (size_t i = 0; i < now.size(); ++i)
    if (bits(now[i]) != bits(syncedInputs_[i])) return true;
  return false;
}

void Collider::noteFieldsSynced() {
  syncedOffset_ = offset;
  syncedInputs_ = shapeInputs();
}

void Collider::onEnable() {
  context().system<PhysicsWorld>().addCollider(*this);
}

void Collider::onDisable() {
  if (world_) world_->removeCollider(*this);
}

}  // namespace engine
