#pragma once
// Position, rotation and scale of a scene object relative to its parent.
//
// The world is 2D: world matrices use the z rotation only. Rotations about x and y are kept (content and
// tweens may set them) and added up through the hierarchy, but they do not turn what is drawn.
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  [[nodiscard]] Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  /// Euler degrees about x, y and z.
  [[nodiscard]] Vec3 localEulerAngles() const { return localEuler_; }
  void setLocalEulerAngles(Vec3 e) { localEuler_ = e; }
  [[nodiscard]] Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }

  [[nodiscard]] Vec3 position() const;
  void setPosition(Vec3 world);
  [[nodiscard]] Vec3 eulerAngles() const;
  void setEulerAngles(Vec3 world);
  /// Scale in the world (the product of the chain of local scales).
  [[nodiscard]] Vec3 lossyScale() const;
  /// World z rotation in degrees.
  [[nodiscard]] float rotationZ() const { return eulerAngles().z; }

  /// Local point to world point and back.
  [[nodiscard]] Vec3 transformPoint(Vec3 local) const;
  [[nodiscard]] Vec3 inverseTransformPoint(Vec3 world) const;
  /// The object's up and right directions in the world (unit length).
  [[nodiscard]] Vec2 up() const { return rotate({0, 1}, rotationZ()); }
  [[nodiscard]] Vec2 right() const { return rotate({1, 0}, rotationZ()); }

  void translate(Vec3 delta) { setPosition(position() + delta); }

  [[nodiscard]] SceneObject& object() const { return owner_; }

 private:
  [[nodiscard]] const Transform* parent() const;

  SceneObject& owner_;
  Vec3 localPosition_;
  Vec3 localEuler_;
  Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
