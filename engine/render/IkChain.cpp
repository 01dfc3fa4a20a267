/*
 * Bends a chain of bones towards a target each late update. The component turns its scene objects
 * into plain links, the solver changes only the link angles, and the results are written back as
 * local z rotations. Inside the solver, joint positions are recomputed from the angles after every
 * turn, so both always describe the same pose.
 */
#include "engine/render/IkChain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
// Brings an angle into -180 up to but not including 180: 190 becomes -170, and 180 becomes -180.
// fmod keeps the sign of its input, hence the correction for negatives.
float wrap(float degrees) {
  degrees = std::fmod(degrees + 180.0f, 360.0f);
  if (degrees < 0) degrees += 360.0f;
  return degrees - 180.0f;
}

float headingTo(Vec2 from, Vec2 to) {
  return std::atan2(to.y - from.y, to.x - from.x) / kDegToRad;
}
}  // namespace

// Angles add up along the chain: from (0,0) with base angle 0, unit links at 90 and -90 give
// (0,0), (0,1), (1,1).
std::vector<Vec2> ccdJointPositions(const std::vector<CcdLink>& links, Vec2 base, float baseAngle) {
  std::vector<Vec2> points{base};
  float heading = baseAngle;
  Vec2 at = base;
  for (const CcdLink& l : links) {
    heading += l.angle;
    at = at + Vec2{std::cos(heading * kDegToRad), std::sin(heading * kDegToRad)} * l.length;
    points.push_back(at);
  }
  return points;
}

CcdResult solveCcd(std::vector<CcdLink>& links, Vec2 base, float baseAngle, Vec2 target, int passes,
                   float tolerance) {
  CcdResult r;
  // std::clamp needs minAngle no greater than maxAngle in every link.
  for (CcdLink& l : links) l.angle = std::clamp(l.angle, l.minAngle, l.maxAngle);
  auto points = ccdJointPositions(links, base, baseAngle);
  r.error = distance(points.back(), target);
  while (r.passes < passes && r.error > tolerance && !links.empty()) {
    ++r.passes;
    for (size_t k = links.size(); k-- > 0;) {
      Vec2 pivot = points[k];
      // With the pivot on the target or on the tip there is no direction to measure, so this joint
      // keeps its angle.
      if (distance(pivot, target) < 1e-6f || distance(pivot, points.back()) < 1e-6f) continue;
      float turn = wrap(headingTo(pivot, target) - headingTo(pivot, points.back()));
      CcdLink& l = links[k];
      // The sum is not wrapped, so a limit acts as a stop: 170 plus a turn of 20 ends at 180, not
      // at -170.
      l.angle = std::clamp(l.angle + turn, l.minAngle, l.maxAngle);
      points = ccdJointPositions(links, base, baseAngle);
    }
    r.error = distance(points.back(), target);
  }
  r.tip = points.back();
  return r;
}

CcdResult IkChain::solve() {
  if (bones.empty()) missing("IkChain.bones");
  SceneObject& root = bones.front().checked("IkChain.bones");
  Vec2 base = root.transform().position().xy();
  // A root without a parent is measured from the world x axis.
  float baseAngle = root.parent() ? root.parent()->transform().rotationZ() : 0;
  std::vector<CcdLink> links(bones.size());
  for (size_t i = 0; i < bones.size(); ++i) {
    SceneObject& bone = bones[i].checked("IkChain.bones");
    SceneObject& next =
        i + 1 < bones.size() ? bones[i + 1].checked("IkChain.bones") : tip.checked("IkChain.tip");
    // Unwrapped, a stored 350 would be clamped to 45 under limits of -45 to 45 instead of counting
    // as -10.
    links[i].angle = wrap(bone.transform().localEulerAngles().z);  // stored angles may read 0..360
    Vec3 offset = next.transform().localPosition();
    Vec3 s = bone.transform().lossyScale();
    // Only the offset along x counts, scaled to world units to match the base and target
    // positions.
    links[i].length = std::fabs(offset.x * s.x);
    if (i < minAngles.size()) links[i].minAngle = minAngles[i];
    if (i < maxAngles.size()) links[i].maxAngle = maxAngles[i];
  }
  CcdResult r = solveCcd(links, base, baseAngle, target.checked("IkChain.target").transform().position().xy(),
                         iterations);
  for (size_t i = 0; i < bones.size(); ++i) {
    Transform& t = bones[i]->transform();
    Vec3 e = t.localEulerAngles();
    t.setLocalEulerAngles({e.x, e.y, links[i].angle});
  }
  return r;
}

void IkChain::lateUpdate() {
  solve();
}

void IkChain::describe(TypeBuilder<IkChain>& t) {
  t.field("bones", &IkChain::bones)
      .field("tip", &IkChain::tip)
      .field("target", &IkChain::target)
      .field("minAngles", &IkChain::minAngles)
      .field("maxAngles", &IkChain::maxAngles)
      .field("iterations", &IkChain::iterations);
}

}  // namespace engine
