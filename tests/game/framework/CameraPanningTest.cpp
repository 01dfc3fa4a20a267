// Panning the room: the limits from the background and the camera's real width, and what blocks a pan.
#include <gtest/gtest.h>

#include "engine/render/RenderWorld.h"
#include "game/framework/RoomTestSupport.h"
#include "game/state/GameManager.h"

namespace {

using roomtest::RoomFixture;
using roomtest::SceneObject;
using roomtest::Vec2;
using roomtest::Vec3;

class CameraPanningTest : public RoomFixture {
 protected:
  game::CameraController& camera() { return *game::CameraController::instance(e); }
  float cameraX() { return cameraObject->transform().position().x; }
  void pan(Vec2 from, Vec2 to) {
    press(from);
    e.input().pushMove(0, screen(from) + (screen(to) - screen(from)));
    frame();
    release();
  }
};

TEST_F(CameraPanningTest, LimitsComeFromTheBackgroundAndTheCamerasRealWidth) {
  e.camera().setHalfHeight(5);
  build();
  // 40 units wide, centred at 0, seen 5 high on a 16:9 screen: half the view is 8.89 wide.
  EXPECT_NEAR(camera().minimum_CameraX, -11.111f, 1e-3f);
  EXPECT_NEAR(camera().maximum_CameraX, 11.111f, 1e-3f);
  // A screen exactly as wide as the background cannot pan.
  e.camera().setScreenSize(4000, 1000);
  camera().OnSceneChange();
  EXPECT_NEAR(camera().minimum_CameraX, 0, 1e-4f);
  EXPECT_NEAR(camera().maximum_CameraX, 0, 1e-4f);
}

TEST_F(CameraPanningTest, TheRoomFollowsTheFingerUpToItsEdges) {
  build();
  pan({0, 3}, {-4, 3});
  EXPECT_NEAR(cameraX(), 4, 1e-3f) << "a finger moving left moves the camera right";
  EXPECT_NEAR(e.camera().position().x, 4, 1e-3f);
  pan({-9, 3}, {9, 3});
  EXPECT_NEAR(cameraX(), -10.4f, 1e-3f) << "never past the left edge";
  EXPECT_NEAR(cameraObject->transform().position().z, -10, 1e-4f);
}

TEST_F(CameraPanningTest, ARoomSaysItsCameraPansUntilTheNextSceneLoads) {
  // The window draws the pictures of a panned room whole: a pan must not wait for the part coming in.
  build();
  EXPECT_TRUE(e.camera().pans());
  engine::DrawList list;
  e.render().collect(list);
  EXPECT_TRUE(list.cameraPans);
  ASSERT_TRUE(e.scenes().loadNow("Target"));
  EXPECT_FALSE(e.camera().pans());
}

TEST_F(CameraPanningTest, NothingPansForTheInterfaceOrUnderTheLockOrWhenAnItemIsLifted) {
  game::Interactable* ball = nullptr;
  build([&] {
    ground("Floor", {0, -2}, 40, 3);
    ball = item("Ball", {0, -2, 0});
  });
  game::GameManager::Instance(engine::Context::current())->ForUI = true;
  pan({0, 3}, {-4, 3});
  EXPECT_NEAR(cameraX(), 0, 1e-4f);
  game::GameManager::Instance(engine::Context::current())->ForUI = false;
  game::CameraController::stop(e) = true;
  pan({0, 3}, {-4, 3});
  EXPECT_NEAR(cameraX(), 0, 1e-4f);
  game::CameraController::stop(e) = false;
  press({0, -1.5f});
  for (float x : {-2.0f, -5.0f, -8.0f}) moveTo({x, -1.5f});
  release();
  advance(0.6f);
  EXPECT_NEAR(cameraX(), 0, 1e-4f);
  EXPECT_NEAR(ball->transform().position().x, -8, 1e-3f);
}

}  // namespace
