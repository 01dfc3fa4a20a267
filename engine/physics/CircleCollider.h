#pragma once
// A circle centred on `offset`. Under a non-uniform scale it stays a circle, sized by the larger axis.
#include "engine/physics/Collider.h"

namespace engine {

class CircleCollider : public Collider {
 public:
  float radius = 0.5f;  // world units before the object's scale

  static void describe(TypeBuilder<CircleCollider>& t);
  void buildShapes(Vec2 scale, std::vector<ColliderShape>& out) const override;
  [[nodiscard]] ShapeInputs shapeInputs() const override;
};

}  // namespace engine
