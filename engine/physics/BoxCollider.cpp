/*
 * Turns a box's size and offset into one scaled rectangle, filling in a missing size when it
 * wakes.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

std::function<std::optional<Vec2>(const SceneObject&)> BoxCollider::spriteSize;

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  t.base<Collider>();
  t.field("size", &BoxCollider::size);
}

void BoxCollider::awake() {
  // Only an exact (0, 0) asks for the sprite's size; a size with one zero axis is kept.
  if (size != Vec2{}) return;
  std::optional<Vec2> fromSprite = spriteSize ? spriteSize(object()) : std::nullopt;
  size = fromSprite.value_or(Vec2{1, 1});
}

void BoxCollider::buildShapes(Vec2 scale, std::vector<ColliderShape>& out) const {
  Vec2 half{std::abs(size.x * scale.x) * 0.5f, std::abs(size.y * scale.y) * 0.5f};
  // Written as a negated >= so that a NaN size is rejected too.
  if (!(half.x * 2 >= kMinExtent && half.y * 2 >= kMinExtent)) return;
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = {offset.x * scale.x, offset.y * scale.y};
  s.halfExtents = half;
  out.push_back(s);
}

Collider::ShapeInputs BoxCollider::shapeInputs() const {
  return {size.x, size.y, 0, 0};
}

}  // namespace engine
