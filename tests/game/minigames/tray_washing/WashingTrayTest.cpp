// Tray washing: the stage table, the tray's area, and rubbing on the real scene file.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/minigames/tray_washing/WashingTray.h"
#include "game/minigames/tray_washing/WashingTrayDrag.h"
#include "support/GameState.h"

namespace {

using engine::Vec2;
using Stage = game::WashingTrayDrag::Stage;
using game::WashingTray;
using game::WashingTrayDrag;

// Checks tray washing first as plain tables and bounds, then on the loaded scene with a tool
// dragged by the pointer. Rubbing inside the tray adds to a tool's rubbing time, which raises
// TimerCounter, and that counter selects the layers' opacities and ends the stage. When a stage
// ends, its tool loses its WashingTrayDrag and the next tool receives one. The scene tests begin
// with the bottle, which has its handle only after SetUp has called GrillClick and let 1.6 s pass.
TEST(WashingTrayDragTable, LayerOpacitiesFollowTheStageTable) {
  struct Case {
    Stage stage;
    int counter;
    float soapLines, bubbles;
  };
  // The soap lines rise by 0.2 a count to 1 at count 5, then fall under the brush while the
  // bubbles rise. The value -1 lies outside the range of an opacity and appears where the table
  // has none to give.
  const Case cases[] = {
      {Stage::Soap, 0, -1, -1}, {Stage::Soap, 1, 0.2f, -1}, {Stage::Soap, 5, 1, -1},
      {Stage::Soap, 6, -1, -1}, {Stage::Brush, 1, 1, 0.2f}, {Stage::Brush, 5, 0.2f, 1},
      {Stage::Brush, 6, 0, 1},  {Stage::Brush, 7, -1, -1},  {Stage::Cloth, 1, -1, 1},
      {Stage::Cloth, 6, -1, 0}, {Stage::Cloth, 11, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.stage) << " at " << c.counter);
    WashingTrayDrag::LayerAlphas a = WashingTrayDrag::alphasFor(c.stage, c.counter);
    EXPECT_FLOAT_EQ(a.soapLines, c.soapLines);
    EXPECT_FLOAT_EQ(a.bubbles, c.bubbles);
  }
  // A stage is done at the count where its last fade is complete: soap lines reach 1 at 5, the
  // brush brings them to 0 at 6, and the cloth brings the bubbles to 0 at 6.
  EXPECT_EQ(WashingTrayDrag::doneAt(Stage::Soap), 5);
  EXPECT_EQ(WashingTrayDrag::doneAt(Stage::Brush), 6);
  EXPECT_EQ(WashingTrayDrag::doneAt(Stage::Cloth), 6);
}

TEST(WashingTrayDragTable, TheTrayAreaIsOpen) {
  EXPECT_TRUE(WashingTrayDrag::inTrayArea({-2, -0.9f, 0}));
  // Each of these four points lies on one edge with its other coordinate well inside, so each
  // tests a single bound.
  EXPECT_FALSE(WashingTrayDrag::inTrayArea({-4.27f, -0.9f, 0}));
  EXPECT_FALSE(WashingTrayDrag::inTrayArea({0.14f, -0.9f, 0}));
  EXPECT_FALSE(WashingTrayDrag::inTrayArea({-2, -1.7f, 0}));
  EXPECT_FALSE(WashingTrayDrag::inTrayArea({-2, -0.13f, 0}));
}

// newGame has to run before the engine exists; calling it here ensures that, since the fixture
// builds its engine from the returned value.
engine::EngineConfig freshConfig() {
  testsupport::newGame();
  return {.contentDir = std::string(KITCHEN_TEST_DATA) + "/../../content", .seed = 1};
}

class WashingTrayTest : public ::testing::Test {
 protected:
  engine::Engine e{freshConfig()};

  WashingTrayTest() { e.camera().setScreenSize(1920, 1080); }
  // A failed ASSERT here keeps the test body from running, so the tests can use the bottle's
  // handle without checking it again.
  void SetUp() override {
    ASSERT_TRUE(e.scenes().loadBuildList());
    ASSERT_TRUE(e.scenes().loadNow("TrayWashing"));
    frame();
    ASSERT_NE(game(), nullptr);
    game()->GrillClick();
    advance(1.6f);
    ASSERT_NE(bottle().getComponent<WashingTrayDrag>(), nullptr);
  }
  WashingTray* game() { return e.world().findComponent<WashingTray>(); }
  engine::SceneObject& bottle() { return *game()->DishWaterBottle; }
  Vec2 screen(Vec2 world) { return e.camera().worldToScreen(world); }
  void frame() { e.frame(1.0f / 60); }
  void advance(float seconds) {
    // The added half rounds to the nearest frame; without it a product just under a whole number
    // would lose one.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) frame();
  }
  float soapLinesAlpha() { return game()->SoapLineLayer->getComponent<engine::SpriteRenderer>()->color.a; }
};

TEST_F(WashingTrayTest, AContinuouslyMovingToolCountsEverySecondFrameAndKeepsItsTimeOverARelease) {
  engine::SceneObject& tool = bottle();
  Vec2 grip = tool.getComponent<engine::Collider>()->worldCenter();
  Vec2 pivotToGrip = grip - tool.transform().position().xy();
  // A pointer position, not a tool position: the offset from pivot to grip is added so that the
  // tool's pivot comes to (-2, -0.9), a point inside the tray.
  Vec2 inside = Vec2{-2, -0.9f} + pivotToGrip;
  e.input().pushDown(0, screen(grip));
  frame();
  e.input().pushMove(0, screen(inside));
  frame();  // the jump in counts once
  auto* handle = tool.getComponent<WashingTrayDrag>();
  // The time one counted frame adds; the expected values below are multiples of it.
  const float step = e.clock().fixedDeltaTime() * WashingTrayDrag::kRubRate;
  EXPECT_NEAR(handle->rubbingTime(), step, 1e-5f);
  // Twenty frames of movement inside the tray: ten more count.
  for (int i = 1; i <= 20; ++i) {
    // Twenty moves of 0.05 take the pivot from x -2 to -1, still short of the tray's edge at 0.14.
    e.input().pushMove(0, screen(inside + Vec2{0.05f * static_cast<float>(i), 0}));
    frame();
  }
  // One step from the jump into the tray and ten from the twenty moves, as every second frame
  // counts.
  EXPECT_NEAR(handle->rubbingTime(), 11 * step, 1e-4f);
  EXPECT_EQ(game()->TimerCounter, 1);
  EXPECT_FLOAT_EQ(soapLinesAlpha(), 0.2f);
  e.input().pushUp(0, screen(inside));
  frame();
  EXPECT_NEAR(handle->rubbingTime(), 11 * step, 1e-4f);
  EXPECT_FALSE(game()->SwapIndication->activeSelf());
}

TEST_F(WashingTrayTest, AToolWhoseStageEndsWhileHeldLeavesFromTheFingerAndTheRubbingHintStays) {
  engine::SceneObject& tool = bottle();
  Vec2 grip = tool.getComponent<engine::Collider>()->worldCenter();
  Vec2 pivotToGrip = grip - tool.transform().position().xy();
  e.input().pushDown(0, screen(grip));
  frame();
  for (int i = 0; i < 120 && game()->TimerCounter < 5; ++i) {
    // Sweeps the pivot from x -3.5 to -0.55 in sixty frames and starts over, so it stays between
    // -4.27 and 0.14 and moves on every frame.
    e.input().pushMove(0, screen(Vec2{-3.5f + 0.05f * static_cast<float>(i % 60), -0.9f} + pivotToGrip));
    frame();
  }
  ASSERT_EQ(game()->TimerCounter, 5);
  EXPECT_FLOAT_EQ(soapLinesAlpha(), 1.0f);
  // The count reaches its end inside a frame; the handle is looked for after one more.
  frame();
  EXPECT_EQ(tool.getComponent<WashingTrayDrag>(), nullptr);
  float heldX = tool.transform().position().x;
  // Let go at the place where the bottle was first gripped: a release that still obeyed the
  // pointer or sent the tool home would show in its x.
  e.input().pushUp(0, screen(grip));
  frame();
  EXPECT_GT(tool.transform().position().x, heldX);  // on its way out, not back at its start
  EXPECT_TRUE(game()->SwapIndication->activeSelf());
  advance(1.1f);
  EXPECT_FALSE(tool.activeSelf());
  EXPECT_TRUE(game()->BubbleLayer->activeSelf());
  // The brush's handle shows that the next stage has opened, not merely that the bottle has gone.
  EXPECT_NE(game()->Brush->getComponent<WashingTrayDrag>(), nullptr);
}

}  // namespace
