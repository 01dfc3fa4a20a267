#pragma once
// A rectangle with round ends, `size` wide and tall, its round ends on the axis `direction` names.
// When the size along that axis is not longer than across it, the capsule is a circle of the smaller
// dimension.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  enum class Direction { Vertical = 0, Horizontal = 1 };

  Vec2 size{0.5f, 1.0f};                      // world units before the object's scale
  Direction direction = Direction::Vertical;  // 0 vertical (round top and bottom), 1 horizontal

  static void describe(TypeBuilder<CapsuleCollider>& t);
  void buildShapes(Vec2 scale, std::vector<ColliderShape>& out) const override;
  [[nodiscard]] ShapeInputs shapeInputs() const override;
};

}  // namespace engine
