// A machine's handle moves its arm's target with the finger and holds the camera still meanwhile.
#include <gtest/gtest.h>

#include "game/framework/HingeMachinesObjects.h"
#include "game/framework/RoomTestSupport.h"

namespace {

using roomtest::RoomFixture;
using roomtest::SceneObject;
using roomtest::Vec2;

// Builds a crane handle with its target and focus, drags it by touch and checks what moves. While
// the handle is held, the target follows the finger, the handle turns and the camera lock stays
// set; letting go clears the lock.
class HingeTest : public RoomFixture {};

TEST_F(HingeTest, DraggingTheHandleMovesTheTargetByTheFingersWayAndTurnsTheHandle) {
  SceneObject *handle = nullptr, *target = nullptr, *focus = nullptr;
  build([&] {
    handle = e.world().createObject("Handle");
    handle->transform().setPosition({2, -3, 0});
    handle->addComponent<engine::SpriteRenderer>()->sprite = sprite("roomBedCraneHandle");
    handle->addComponent<engine::BoxCollider>()->size = {1.3f, 1.3f};
    target = e.world().createObject("Target");
    target->transform().setPosition({1, -1, 0});
    focus = e.world().createObject("Focus");
    focus->transform().setPosition({2, 3, 0});
    auto* h = handle->addComponent<game::HingeMachinesObjects>();
    h->IK_CCD = target;
    h->focusPoint = focus;
    h->grabSound = clip("CranepickandDropSound");
    h->releaseSound = clip("CranepickandDropSound");
  });
  press({2, -3});
  EXPECT_TRUE(game::CameraController::stop(e));
  EXPECT_EQ(soundCount("CranepickandDropSound"), 1) << "the crane answers the grab";
  moveTo({3, -2});
  // The way moved, (1, 1), shows at once in the target, but the turn needs time. If a sixth of
  // what is left closes per frame, 30 frames leave 90 * (5/6)^30, about 0.4 degrees, inside the
  // tolerance of 1.
  frames(30);
  EXPECT_NEAR(target->transform().position().x, 2, 0.01f);
  EXPECT_NEAR(target->transform().position().y, 0, 0.01f);
  EXPECT_NEAR(handle->transform().rotationZ(), 90, 1);  // facing the focus straight above it
  EXPECT_NEAR(e.camera().position().x, 0, 0.001f);
  release();
  EXPECT_FALSE(game::CameraController::stop(e));
  EXPECT_EQ(soundCount("CranepickandDropSound"), 2) << "and the release";
}

}  // namespace
