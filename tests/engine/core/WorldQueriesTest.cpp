/*
 * Exercises scene objects, world lookups, pointer input and the camera through a whole Engine
 * rather than through parts built alone. gtest makes a new fixture for each test, so objects, tags
 * and queued input do not carry over. Objects are created and changed directly through the world;
 * only the input test calls frame(), because pushed pointer events take effect when a frame runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/harness/ScriptProbe.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"

namespace {

using engine::Vec3;

// Allows 1e-4 on each axis, since turning and scaling leave small rounding errors that exact
// equality would reject.
void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

struct WorldFixture : ::testing::Test {
  WorldFixture() : e(config()) {}
  // Runs while the engine member is being constructed, so the probe type is registered before that
  // engine exists.
  static engine::EngineConfig config() {
    engine::ScriptProbe::registerType();
    return {};
  }
  engine::Engine e;
};

TEST_F(WorldFixture, TransformsBetweenLocalAndWorldAndReparenting) {
  auto* parent = e.world().createObject("parent");
  auto* child = e.world().createObject("child", parent);
  parent->transform().setLocalPosition({2, 1, 0});
  parent->transform().setLocalEulerAngles({0, 0, 90});
  parent->transform().setLocalScale({2, 2, 1});
  child->transform().setLocalPosition({1, 0, 0});
  expectNear(child->transform().position(), {2, 3, 0});  // turned a quarter, doubled
  expectNear(parent->transform().inverseTransformPoint({2, 3, 0}), {1, 0, 0});
  child->transform().setPosition({0, 0, 0});
  // Undoes the parent's steps in reverse: (0, 0) less (2, 1) is (-2, -1), turned back by 90
  // degrees it is (-1, 2), and halved it is (-0.5, 1).
  expectNear(child->transform().localPosition(), {-0.5f, 1, 0});

  // Re-parenting keeps the world placement unless asked not to.
  auto* other = e.world().createObject("other");
  other->transform().setLocalPosition({-5, 0, 0});
  child->setParent(other);
  expectNear(child->transform().position(), {0, 0, 0});
  EXPECT_NEAR(child->transform().rotationZ(), 90, 1e-4);
  expectNear(child->transform().lossyScale(), {2, 2, 1});
  child->setParent(parent, false);
  // Under the parent at (-5, 0) the child needed local (5, 0) to stay at the world origin; passing
  // false carries that local value over unchanged.
  expectNear(child->transform().localPosition(), {5, 0, 0});

  auto* leaf = e.world().createObject("leaf", child);
  EXPECT_EQ(parent->find("child/leaf"), leaf);
  EXPECT_EQ(parent->find("child/nobody"), nullptr);
  EXPECT_EQ(&parent->child(0), child);
  EXPECT_THROW((void)parent->child(1), engine::ContentError);
  EXPECT_EQ(leaf->path(), "parent/child/leaf");
}

TEST_F(WorldFixture, FindsByNameActiveFirstThenByTagAndType) {
  auto* hidden = e.world().createObject("twin");
  hidden->setActive(false);
  EXPECT_EQ(e.world().find("twin"), hidden);  // only an inactive one: that one
  auto* shown = e.world().createObject("twin");
  EXPECT_EQ(e.world().find("twin"), shown);  // an active one wins, though created later
  hidden->setTag("Ground");
  shown->setTag("Ground");
  EXPECT_EQ(e.world().findWithTag("Ground"), shown);
  EXPECT_EQ(e.world().findAllWithTag("Ground").size(), 1u);
  auto* probe = hidden->addComponent<engine::ScriptProbe>();
  // The typed lookup skips inactive objects unless given true, while the lookup by type name
  // includes them unless given false.
  EXPECT_EQ(e.world().findComponent<engine::ScriptProbe>(), nullptr);
  EXPECT_EQ(e.world().findComponent<engine::ScriptProbe>(true), probe);
  EXPECT_EQ(e.world().findComponent("ScriptProbe"), probe);
  EXPECT_EQ(e.world().findComponent("ScriptProbe", false), nullptr);
}

TEST_F(WorldFixture, InputPhasesAndScreenWorldConversion) {
  engine::Input& in = e.input();
  in.pushDown(0, {960, 540});
  in.pushUp(0, {970, 540});  // same frame: the release waits for the next one
  e.frame(1 / 60.0f);
  EXPECT_TRUE(in.pointerDown());
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, engine::TouchPhase::Began);
  e.frame(1 / 60.0f);
  EXPECT_TRUE(in.pointerUp());
  EXPECT_EQ(in.touch(0).phase, engine::TouchPhase::Ended);
  e.frame(1 / 60.0f);
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_THROW((void)in.touch(0), engine::ContentError);

  engine::Camera& cam = e.camera();
  cam.setScreenSize(1920, 1080);
  cam.setPosition({1, 0});
  EXPECT_EQ(cam.worldToScreen({1, 0}), (engine::Vec2{960, 540}));
  // The view shows 100 pixels per world unit with y upwards: 9.6 right and 5.4 up of the camera is
  // 960 and 540 pixels from the centre, the top right corner.
  EXPECT_EQ(cam.worldToScreen({1 + 9.6f, 5.4f}), (engine::Vec2{1920, 1080}));
  engine::Vec2 back = cam.screenToWorld(cam.worldToScreen({-3.25f, 2.5f}));
  EXPECT_NEAR(back.x, -3.25f, 1e-4);
  EXPECT_NEAR(back.y, 2.5f, 1e-4);
}

// Tags are shared text: objects tagged alike compare alike, and every object starts "Untagged".
TEST_F(WorldFixture, TagsAreKeptAsSetAndStartUntagged) {
  engine::SceneObject* a = e.world().createObject("a");
  engine::SceneObject* b = e.world().createObject("b");
  EXPECT_EQ(a->tag(), "Untagged");
  EXPECT_TRUE(a->compareTag("Untagged"));
  const std::string longTag = "a tag longer than any short string keeps inline";
  a->setTag(longTag);
  // Passes a separate copy of the text, so the equal addresses checked below come from sharing
  // inside the engine and not from the caller's string.
  b->setTag(std::string(longTag));
  EXPECT_EQ(a->tag(), longTag);
  EXPECT_EQ(&a->tag(), &b->tag());
  EXPECT_EQ(e.world().findAllWithTag(longTag).size(), 2u);
  b->setTag("Untagged");
  EXPECT_TRUE(b->compareTag("Untagged"));
  EXPECT_EQ(e.world().findWithTag(longTag), a);
}

}  // namespace
