/*
 * Builds a capsule from a box and two circles, or from a single circle when no straight part is
 * left. PhysicsWorld compares shapeInputs() to notice written fields, so a new field that
 * buildShapes() reads must be added there.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
  t.base<Collider>();
  t.field("size", &CapsuleCollider::size);
  t.field("direction", &CapsuleCollider::direction);
}

void CapsuleCollider::buildShapes(Vec2 scale, std::vector<ColliderShape>& out) const {
  // Scaling comes before the radius is derived, which keeps the ends round under an uneven scale.
  Vec2 full{std::abs(size.x * scale.x), std::abs(size.y * scale.y)};
  if (!(full.x >= kMinExtent && full.y >= kMinExtent)) return;
  Vec2 center{offset.x * scale.x, offset.y * scale.y};
  bool vertical = direction != Direction::Horizontal;
  float along = vertical ? full.y : full.x;
  float across = vertical ? full.x : full.y;
  float radius = std::min(along, across) * 0.5f;
  // The straight middle part; the round ends sit at its two ends.
  float halfStraight = (along - 2 * radius) * 0.5f;
  Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
  // The default 0.5 by 1 gives radius 0.25 and halfStraight 0.25: circles at y = -0.25 and 0.25, 1
  // tall overall.
  if (halfStraight * 2 >= kMinExtent) {
    ColliderShape box;
    box.kind = ColliderShape::Kind::Box;
    box.center = center;
    box.halfExtents = vertical ? Vec2{radius, halfStraight} : Vec2{halfStraight, radius};
    out.push_back(box);
    for (float side : {-1.0f, 1.0f}) {
      ColliderShape end;
      end.kind = ColliderShape::Kind::Circle;
      end.center = center + axis * (side * halfStraight);
      end.radius = radius;
      out.push_back(end);
    }
    return;
  }
  ColliderShape circle;
  circle.kind = ColliderShape::Kind::Circle;
  circle.center = center;
  circle.radius = radius;
  out.push_back(circle);
}

Collider::ShapeInputs CapsuleCollider::shapeInputs() const {
  return {size.x, size.y, static_cast<float>(direction), 0};
}

}  // namespace engine
