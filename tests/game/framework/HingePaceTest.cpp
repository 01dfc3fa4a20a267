// A machine's handle turns towards its focus point smoothly: each dragged frame closes a tenth of the way
// per second of frame time, so it takes a good part of a second to face the point, never a single frame.
#include <gtest/gtest.h>

#include "game/framework/HingeMachinesObjects.h"
#include "game/framework/RoomTestSupport.h"

namespace hinge_pace {

class HingePaceTest : public roomtest::RoomFixture {};

TEST_F(HingePaceTest, TheHandleClosesOneSixthOfTheTurnInAFrameAndFacesTheFocusAfterHalfASecond) {
  roomtest::SceneObject* handle = nullptr;
  build([&] {
    handle = e.world().createObject("Handle");
    handle->transform().setPosition({2, -3, 0});
    handle->addComponent<engine::SpriteRenderer>()->sprite = sprite("roomBedCraneHandle");
    handle->addComponent<engine::BoxCollider>()->size = {1.3f, 1.3f};
    roomtest::SceneObject* target = e.world().createObject("Target");
    target->transform().setPosition({1, -1, 0});
    roomtest::SceneObject* focus = e.world().createObject("Focus");
    focus->transform().setPosition({2, 3, 0});  // straight above: 90 degrees
    auto* h = handle->addComponent<game::HingeMachinesObjects>();
    h->IK_CCD = target;
    h->focusPoint = focus;
  });
  ASSERT_NEAR(handle->transform().rotationZ(), 0, 0.01f);
  press({2, -3});
  // The finger stays on the handle, so every frame is a dragged one that turns it by 10/60 of what is left.
  moveTo({2.01f, -3});
  float first = handle->transform().rotationZ();
  EXPECT_GT(first, 5);
  EXPECT_LT(first, 30);
  frames(5);
  EXPECT_LT(handle->transform().rotationZ(), 70) << "still turning a tenth of a second in";
  frames(30);
  EXPECT_NEAR(handle->transform().rotationZ(), 90, 1);
  release();
}

}  // namespace hinge_pace
