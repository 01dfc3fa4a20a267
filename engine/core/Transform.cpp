/*
 * Converts between local and world space through the parent's world values. Reads pull:
 * recompute() refreshes the parent, then scales, turns and offsets the local values by it. Writes
 * push: world setters convert to local values and use the local setters, which mark the subtree
 * stale. World x and y angles bypass the cache and are summed on each call.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

namespace engine {

const Transform* Transform::parent() const {
  SceneObject* p = object().parent();
  return p ? &p->transform() : nullptr;
}

Vec2 Transform::worldEulerXY() const {
  // Summed from the root down, in the order the world z rotation is.
  const Transform* p = parent();
  Vec2 own{localEuler_.x, localEuler_.y};
  return p ? p->worldEulerXY() + own : own;
}

Vec3 Transform::eulerAngles() const {
  refresh();
  Vec2 xy = worldEulerXY();
  return {xy.x, xy.y, worldRotationZ_};
}

Vec3 Transform::transformPoint(Vec3 local) const {
  Vec3 s = lossyScale();
  Vec2 scaled{local.x * s.x, local.y * s.y};
  Vec2 turned = rotate(scaled, rotationZ());
  Vec3 origin = position();
  return {origin.x + turned.x, origin.y + turned.y, origin.z + local.z * s.z};
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Vec3 origin = position();
  // Turns back before unscaling, the reverse of transformPoint(); with unequal x and y scales the
  // order matters.
  Vec2 d = rotate(Vec2{world.x - origin.x, world.y - origin.y}, -rotationZ());
  Vec3 s = lossyScale();
  // A zero scale has no inverse, so that axis gives 0 and setPosition() lands on the parent's
  // origin there.
  auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {safeDiv(d.x, s.x), safeDiv(d.y, s.y), safeDiv(world.z - origin.z, s.z)};
}

void Transform::setPosition(Vec3 world) {
  const Transform* p = parent();
  setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

void Transform::setEulerAngles(Vec3 world) {
  const Transform* p = parent();
  // Under a parent at z 30, a world z of 90 is stored as 60.
  setLocalEulerAngles(p ? world - p->eulerAngles() : world);
}

void Transform::invalidateSubtree() {
  ++changes_;
  stale_ = true;
  for (SceneObject* child : object().children()) child->transform().invalidate();
}

void Transform::recompute() const {
  const Transform* p = parent();
  if (!p) {
    worldPosition_ = localPosition_;
    worldRotationZ_ = localEuler_.z;
    worldScale_ = localScale_;
  } else {
    // Must come first: the parent's cached fields are read directly below, and a fresh child under
    // a stale parent would miss later invalidations.
    p->refresh();
    const Vec3 ps = p->worldScale_;
    const Vec3 po = p->worldPosition_;
    Vec2 turned = rotate(Vec2{localPosition_.x * ps.x, localPosition_.y * ps.y}, p->worldRotationZ_);
    worldPosition_ = {po.x + turned.x, po.y + turned.y, po.z + localPosition_.z * ps.z};
    worldRotationZ_ = p->worldRotationZ_ + localEuler_.z;
    worldScale_ = {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
  }
  stale_ = false;
}

}  // namespace engine
