#pragma once
// Position, rotation and scale of a scene object relative to its parent.
//
// The world is 2D: world matrices use the z rotation only. Rotations about x and y are kept (content and
// tweens may set them) and added up through the hierarchy, but they do not turn what is drawn.
//
// World values are cached: a change of a local value or of the parent marks the object and everything
// under it stale (an object is only ever stale with all of its descendants stale, so marking stops at the
// first stale one), and the next read recomputes from the nearest fresh ancestor down.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  [[nodiscard]] Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    invalidate();
  }
  /// Euler degrees about x, y and z.
  [[nodiscard]] Vec3 localEulerAngles() const { return localEuler_; }
  void setLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    invalidate();
  }
  [[nodiscard]] Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    invalidate();
  }

  [[nodiscard]] Vec3 position() const {
    refresh();
    return worldPosition_;
  }
  void setPosition(Vec3 world);
  [[nodiscard]] Vec3 eulerAngles() const;
  void setEulerAngles(Vec3 world);
  /// Scale in the world (the product of the chain of local scales).
  [[nodiscard]] Vec3 lossyScale() const {
    refresh();
    return worldScale_;
  }
  /// World z rotation in degrees.
  [[nodiscard]] float rotationZ() const {
    refresh();
    return worldRotationZ_;
  }

  /// Local point to world point and back.
  [[nodiscard]] Vec3 transformPoint(Vec3 local) const;
  [[nodiscard]] Vec3 inverseTransformPoint(Vec3 world) const;
  /// The object's up and right directions in the world (unit length).
  [[nodiscard]] Vec2 up() const { return rotate({0, 1}, rotationZ()); }
  [[nodiscard]] Vec2 right() const { return rotate({1, 0}, rotationZ()); }

  void translate(Vec3 delta) { setPosition(position() + delta); }

  /// The object this is the transform of (defined in SceneObject.h).
  [[nodiscard]] SceneObject& object() const;

  /// The cached world values of this object and everything under it are stale (its parent changed).
  void invalidate() {
    if (!stale_) invalidateSubtree();
  }
  /// Grows whenever a transform whose world values were read since its last change changes (or its
  /// parent does): equal numbers mean nothing read since has moved, scaled or turned. Caches of world
  /// geometry compare it instead of looking at every object again.
  [[nodiscard]] static uint64_t changeCount() { return changes_; }

 private:
  friend class SceneObject;  // the only owner of transforms
  Transform() = default;

  [[nodiscard]] const Transform* parent() const;
  void invalidateSubtree();
  void refresh() const {
    if (stale_) recompute();
  }
  void recompute() const;
  /// World rotations about x and y: only drawing needs the world values cached, and it uses z alone.
  [[nodiscard]] Vec2 worldEulerXY() const;

  // Every scene object carries one of these, so it is kept small: no pointer to the owner (a transform
  // is always its object's member, see object()), and of the world rotation only z.
  Vec3 localPosition_;
  Vec3 localEuler_;
  Vec3 localScale_{1, 1, 1};
  mutable Vec3 worldPosition_;
  mutable float worldRotationZ_ = 0;
  mutable Vec3 worldScale_{1, 1, 1};
  mutable bool stale_ = true;
  static inline uint64_t changes_ = 0;
};

}  // namespace engine
