#pragma once
// Inverse kinematics for a jointed arm in the plane, by cyclic coordinate descent: each pass turns every
// joint, from the tip back to the root, so the tip points at the target, within each joint's limits.
// A fixed number of passes runs per frame, so an arm reaching for a moving target settles over a few
// frames and a target out of reach leaves the arm stretched towards it.
//
// IkChain applies the solver to scene objects: `bones` from the root to the last joint, each a child of
// the one before, each next bone (and the `tip`, a child of the last bone) lying along its parent's local
// +x axis. The joints turn about z; their limits are local angles in degrees.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

/// One link of a planar chain: its angle relative to the link before (the base direction for the first),
/// its length, and the limits of that angle, in degrees.
struct CcdLink {
  float angle = 0;
  float length = 1;
  float minAngle = -180;
  float maxAngle = 180;
};

struct CcdResult {
  Vec2 tip;
  float error = 0;  // distance from the tip to the target
  int passes = 0;   // passes run (fewer than asked when the target was reached)
};

/// The joint positions of the chain: n + 1 points from the base to the tip.
[[nodiscard]] std::vector<Vec2> ccdJointPositions(const std::vector<CcdLink>& links, Vec2 base,
                                                  float baseAngle);
/// Turns the links towards `target`, at most `passes` passes, stopping once the tip is within `tolerance`.
/// Angles always stay within their limits (a link that starts outside is brought inside).
CcdResult solveCcd(std::vector<CcdLink>& links, Vec2 base, float baseAngle, Vec2 target, int passes,
                   float tolerance = 0.001f);

class IkChain : public Component {
 public:
  std::vector<Ref<SceneObject>> bones;
  Ref<SceneObject> tip;
  Ref<SceneObject> target;
  std::vector<float> minAngles, maxAngles;  // per bone; missing entries are unlimited
  int iterations = 8;                       // passes per frame

  static void describe(TypeBuilder<IkChain>& t);
  using Component::describe;

  void lateUpdate() override;
  /// One frame's solving, for callers that need the arm placed now.
  CcdResult solve();
};

}  // namespace engine
