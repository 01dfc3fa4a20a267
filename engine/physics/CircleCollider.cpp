/*
 * Turns a radius and offset into one scaled circle, or into nothing when its diameter is below
 * kMinExtent.
 */
#include "engine/physics/CircleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CircleCollider::describe(TypeBuilder<CircleCollider>& t) {
  t.base<Collider>();
  t.field("radius", &CircleCollider::radius);
}

void CircleCollider::buildShapes(Vec2 scale, std::vector<ColliderShape>& out) const {
  // Radius 0.5 under scale (2, -3) gives 1.5; mirroring affects only the centre.
  float r = std::abs(radius) * std::max(std::abs(scale.x), std::abs(scale.y));
  if (!(r * 2 >= kMinExtent)) return;
  ColliderShape s;
  s.kind = ColliderShape::Kind::Circle;
  s.center = {offset.x * scale.x, offset.y * scale.y};
  s.radius = r;
  out.push_back(s);
}

Collider::ShapeInputs CircleCollider::shapeInputs() const {
  return {radius, 0, 0, 0};
}

}  // namespace engine
