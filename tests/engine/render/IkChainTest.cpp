// The planar CCD solver: reachable targets are reached, unreachable ones leave the arm stretched towards
// them, limits always hold, and the scene component turns its bones.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/IkChain.h"
#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

// Three links of length 2, 1.5 and 1, lying straight at angle 0: the arm reaches 4.5 from its
// root.
std::vector<CcdLink> arm(float min = -180, float max = 180) {
  return {{0, 2, min, max}, {0, 1.5f, min, max}, {0, 1, min, max}};
}

TEST(IkChainTest, ReachesTargetsInsideItsReach) {
  // The last target is about 4.40 away, just inside the reach of 4.5, so the arm must be nearly
  // straight.
  for (Vec2 target : {Vec2{2, 2}, Vec2{-1, 3}, Vec2{0.5f, -2}, Vec2{4.4f, 0.2f}}) {
    SCOPED_TRACE(testing::Message() << target.x << "," << target.y);
    auto links = arm();
    CcdResult r = solveCcd(links, {0, 0}, 0, target, 50);
    EXPECT_LT(r.error, 0.01f);
    auto points = ccdJointPositions(links, {0, 0}, 0);
    // Works the tip out again from the solved angles, so the reported error is checked against the
    // pose itself.
    EXPECT_NEAR(distance(points.back(), target), r.error, 1e-4f);
    EXPECT_NEAR(distance(points[0], points[1]), 2, 1e-4f);  // links keep their lengths
  }
}

TEST(IkChainTest, AnUnreachableTargetLeavesTheArmStretchedTowardsIt) {
  auto links = arm();
  CcdResult r = solveCcd(links, {0, 0}, 0, {0, 10}, 100);
  // Fully stretched, the tip stops at 4.5 on the way to 10, which leaves 5.5.
  EXPECT_NEAR(r.error, 10 - 4.5f, 0.05f);
  EXPECT_NEAR(r.tip.x, 0, 0.1f);
  EXPECT_NEAR(r.tip.y, 4.5f, 0.05f);
  EXPECT_EQ(r.passes, 100);  // never within tolerance: every pass is spent
}

TEST(IkChainTest, LimitsHoldEvenWhereTheTargetAsksForMore) {
  auto links = arm(-30, 30);
  links[1].angle = 90;  // outside its limits at the start
  // The target is about 3.16 away, within reach by length, so the limits alone keep the tip from
  // it.
  CcdResult r = solveCcd(links, {0, 0}, 0, {-3, -1}, 40);
  for (const CcdLink& l : links) {
    EXPECT_GE(l.angle, -30.0f);
    EXPECT_LE(l.angle, 30.0f);
  }
  EXPECT_GT(r.error, 1.0f);
}

TEST(IkChainTest, TheComponentTurnsItsBonesAFixedNumberOfPassesAFrame) {
  Engine e({.contentDir = {}, .settingsFile = {}});
  SceneObject* root = e.world().createObject("Root");
  SceneObject* elbow = e.world().createObject("Elbow", root);
  elbow->transform().setLocalPosition({2, 0, 0});
  SceneObject* tip = e.world().createObject("Tip", elbow);
  tip->transform().setLocalPosition({2, 0, 0});
  SceneObject* target = e.world().createObject("Target");
  target->transform().setPosition({0, 3, 0});
  auto* chain = root->addComponent<IkChain>();
  // Two bones of length 2 reach 4, and the target is 3 away. Touching it takes an elbow bend of
  // about 83 degrees, inside the limits below.
  chain->bones = {root, elbow};
  chain->tip = tip;
  chain->target = target;
  chain->minAngles = {-120, 0};
  chain->maxAngles = {120, 150};
  // One pass a frame, so the tip closes in over several frames rather than at once.
  chain->iterations = 1;
  e.frame(1.0f / 60);
  float afterOne = distance(tip->transform().position().xy(), Vec2{0, 3});
  for (int i = 0; i < 20; ++i) e.frame(1.0f / 60);
  // The later frames must improve on the first one and also end within 0.02 of the target.
  EXPECT_LT(distance(tip->transform().position().xy(), Vec2{0, 3}), std::min(afterOne, 0.02f));
  EXPECT_GE(elbow->transform().localEulerAngles().z, 0.0f);
  EXPECT_LE(elbow->transform().localEulerAngles().z, 150.0f);
}

}  // namespace
