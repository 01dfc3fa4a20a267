// A pan may begin on a thing resting in a container that asks for it (a dress hanging in the wardrobe):
// a finger that sets off sideways pans the room and leaves the thing where it hangs; one that pulls it
// down or rests on it lifts it; a tap leaves it. Without the container listed every press lifts at once.
#include <gtest/gtest.h>

#include "game/framework/RoomTestSupport.h"

namespace {

using roomtest::RoomFixture;
using roomtest::SceneObject;
using roomtest::Vec2;
using roomtest::Vec3;

class ContainerGestureTest : public RoomFixture {
 protected:
  SceneObject* wardrobe = nullptr;
  game::Interactable* dress = nullptr;
  SceneObject* hook = nullptr;

  void room(bool listed) {
    build([&] {
      ground("Floor", {0, -3, 0}, 40, 2);
      wardrobe = e.world().createObject("Wardrobe");
      game::PlacingObjectData* shelf = area("Shelf", {0, 1, 0}, 1, {3, 2});
      shelf->object().setParent(wardrobe, true);
      hook = shelf->arrayOfPoints[0].get();
      dress = item("Dress", {0, 0, 0}, 0, hook);
      dress->ChildOfPAO = true;
      listArea(dress, shelf);
      if (listed) mover->panOverContainers.emplace_back(wardrobe);
    });
  }
  float cameraX() { return cameraObject->transform().position().x; }
  SceneObject* held() { return game::ItemMover::selectedItem(engine::Context::current()).get(); }
  // Moves the finger by `by` pixels on the screen from where it pressed, in a few steps.
  void slide(Vec2 from, Vec2 by) {
    const Vec2 start = screen(from);
    for (int i = 1; i <= 5; ++i) {
      e.input().pushMove(0, start + by * (static_cast<float>(i) / 5));
      frame();
    }
  }
};

TEST_F(ContainerGestureTest, SidewaysPansOverTheDressAndLeavesItHanging) {
  room(true);
  const Vec2 on = dress->transform().position().xy() + Vec2{0, 0.5f};
  const float before = cameraX();
  press(on);
  EXPECT_EQ(held(), nullptr) << "lifted at the press";
  slide(on, {-300, 10});
  EXPECT_EQ(held(), nullptr);
  release();
  advance(0.3f);
  EXPECT_GT(cameraX(), before + 1) << "the room did not pan";
  EXPECT_EQ(dress->object().parent(), hook);
  EXPECT_TRUE(dress->ChildOfPAO);
}

TEST_F(ContainerGestureTest, PullingItDownLiftsItAndTheRoomStaysPut) {
  room(true);
  const Vec2 on = dress->transform().position().xy() + Vec2{0, 0.5f};
  const float before = cameraX();
  press(on);
  slide(on, {40, 200});
  EXPECT_EQ(held(), &dress->object());
  EXPECT_NEAR(cameraX(), before, 1e-3f);
  release();
}

TEST_F(ContainerGestureTest, AFingerRestingOnItLiftsIt) {
  room(true);
  const Vec2 on = dress->transform().position().xy() + Vec2{0, 0.5f};
  press(on);
  advance(0.5f);
  EXPECT_EQ(held(), &dress->object());
  release();
}

TEST_F(ContainerGestureTest, ATapLeavesIt) {
  room(true);
  press(dress->transform().position().xy() + Vec2{0, 0.5f});
  release();
  advance(0.5f);
  EXPECT_EQ(dress->object().parent(), hook);
  EXPECT_EQ(held(), nullptr);
}

TEST_F(ContainerGestureTest, WithoutTheContainerListedAPressLiftsAtOnce) {
  room(false);
  press(dress->transform().position().xy() + Vec2{0, 0.5f});
  EXPECT_EQ(held(), &dress->object());
  release();
}

}  // namespace
