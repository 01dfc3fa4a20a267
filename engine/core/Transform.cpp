#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

namespace engine {

const Transform* Transform::parent() const {
  SceneObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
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
  Vec2 d = rotate(Vec2{world.x - origin.x, world.y - origin.y}, -rotationZ());
  Vec3 s = lossyScale();
  auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {safeDiv(d.x, s.x), safeDiv(d.y, s.y), safeDiv(world.z - origin.z, s.z)};
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  if (!p) return localPosition_;
  return p->transformPoint(localPosition_);
}

void Transform::setPosition(Vec3 world) {
  const Transform* p = parent();
  localPosition_ = p ? p->inverseTransformPoint(world) : world;
}

Vec3 Transform::eulerAngles() const {
  const Transform* p = parent();
  return p ? p->eulerAngles() + localEuler_ : localEuler_;
}

void Transform::setEulerAngles(Vec3 world) {
  const Transform* p = parent();
  localEuler_ = p ? world - p->eulerAngles() : world;
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  if (!p) return localScale_;
  Vec3 ps = p->lossyScale();
  return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

}  // namespace engine
