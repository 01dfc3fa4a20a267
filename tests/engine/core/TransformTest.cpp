#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// The world position of `o` worked out from the local values alone, as the cache must agree with.
Vec3 fromScratch(const SceneObject& o) {
  std::vector<const SceneObject*> chain;
  for (const SceneObject* p = &o; p; p = p->parent()) chain.insert(chain.begin(), p);
  Vec3 pos{}, scale{1, 1, 1};
  float turn = 0;
  for (const SceneObject* p : chain) {
    const auto& t = p->transform();
    Vec2 d = engine::rotate({t.localPosition().x * scale.x, t.localPosition().y * scale.y}, turn);
    pos = {pos.x + d.x, pos.y + d.y, pos.z + t.localPosition().z * scale.z};
    scale = {scale.x * t.localScale().x, scale.y * t.localScale().y, scale.z * t.localScale().z};
    turn += t.localEulerAngles().z;
  }
  return pos;
}

// Every way an ancestor's change reaches a cached world transform below it.
TEST(TransformCache, ChangesAboveAnObjectReachItsWorldValues) {
  engine::Engine e({.contentDir = {}, .settingsFile = {}, .seed = 1});
  auto& w = e.world();
  SceneObject* root = w.createObject("root");
  SceneObject* mid = w.createObject("mid", root);
  SceneObject* leaf = w.createObject("leaf", mid);
  SceneObject* other = w.createObject("other");
  leaf->transform().setLocalPosition({1, 0, 0});
  mid->transform().setLocalPosition({0, 1, 0});
  other->transform().setLocalPosition({5, 5, 0});
  struct Case {
    const char* change;
    std::function<void()> apply;
  };
  const std::vector<Case> cases = {
      {"root moves",
       [&] {
         root->transform().setLocalPosition({2, 0, 0});
       }},
      {"root turns",
       [&] {
         root->transform().setLocalEulerAngles({0, 0, 90});
       }},
      {"mid grows",
       [&] {
         mid->transform().setLocalScale({2, 3, 1});
       }},
      {"mid's world position is set",
       [&] {
         mid->transform().setPosition({-1, -1, 0});
       }},
      {"mid moves under another root, keeping its world place", [&] { mid->setParent(other, true); }},
      {"mid moves under another root, keeping its local values", [&] { mid->setParent(root, false); }},
      {"leaf is made a root", [&] { leaf->setParent(nullptr, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    (void)leaf->transform().position();  // the cache is fresh before the change
    c.apply();
    Vec3 got = leaf->transform().position(), want = fromScratch(*leaf);
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
  }
  // A turned and scaled chain round-trips a world point.
  Vec3 p = leaf->transform().inverseTransformPoint(leaf->transform().transformPoint({0.5f, -0.25f, 0}));
  EXPECT_NEAR(p.x, 0.5f, 1e-4f);
  EXPECT_NEAR(p.y, -0.25f, 1e-4f);
}

// Only the world z rotation is cached; x and y are added up on demand and must still follow every change.
TEST(TransformCache, WorldRotationsAddUpThroughTheChain) {
  engine::Engine e({.contentDir = {}, .settingsFile = {}, .seed = 1});
  auto& w = e.world();
  SceneObject* root = w.createObject("root");
  SceneObject* mid = w.createObject("mid", root);
  SceneObject* leaf = w.createObject("leaf", mid);
  root->transform().setLocalEulerAngles({10, 20, 30});
  mid->transform().setLocalEulerAngles({1, 2, 3});
  leaf->transform().setLocalEulerAngles({-4, 0.5f, 45});
  auto expectAngles = [](const SceneObject& o, Vec3 want) {
    Vec3 got = o.transform().eulerAngles();
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
    EXPECT_NEAR(o.transform().rotationZ(), want.z, 1e-4f);
  };
  expectAngles(*leaf, {7, 22.5f, 78});
  root->transform().setLocalEulerAngles({0, 0, -30});
  expectAngles(*leaf, {-3, 2.5f, 18});
  leaf->transform().setEulerAngles({90, 90, 90});  // a world value lands as the local one it needs
  expectAngles(*leaf, {90, 90, 90});
  EXPECT_NEAR(leaf->transform().localEulerAngles().x, 89, 1e-4f);
  leaf->setParent(nullptr, true);
  expectAngles(*leaf, {90, 90, 90});
  EXPECT_EQ(&leaf->transform().object(), leaf);
  EXPECT_EQ(&mid->transform().object(), mid);
}

}  // namespace
