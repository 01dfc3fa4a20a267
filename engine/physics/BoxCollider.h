#pragma once
// A rectangle centred on `offset`, turned with its object.
#include <functional>
#include <optional>

#include "engine/physics/Collider.h"

namespace engine {

class SceneObject;

class BoxCollider : public Collider {
 public:
  Vec2 size;  // world units before the object's scale; (0, 0) takes the sprite's size when it wakes

  static void describe(TypeBuilder<BoxCollider>& t);

  /// The size a box takes when it wakes without one: the size of the object's sprite, if any (the
  /// render module points this at its sprite renderer). nullopt, or no hook, means 1 x 1 world unit.
  static std::function<std::optional<Vec2>(const SceneObject&)> spriteSize;

  void awake() override;
  void buildShapes(Vec2 scale, std::vector<ColliderShape>& out) const override;
  [[nodiscard]] ShapeInputs shapeInputs() const override;
};

}  // namespace engine
