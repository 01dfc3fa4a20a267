// The drag engine: which item a press lifts, how it travels, and what a release hands on.
#include <gtest/gtest.h>

#include "game/framework/RoomTestSupport.h"
#include "game/state/GameManager.h"

namespace {

using roomtest::RoomFixture;
using roomtest::SceneObject;
using roomtest::Vec2;
using roomtest::Vec3;

class ItemDraggingTest : public RoomFixture {
 protected:
  game::Interactable* under = nullptr;
  game::Interactable* over = nullptr;
  void SetUp() override {
    build([&] {
      ground("Floor", {0, -1}, 40, 4);
      under = item("Under", {0, 0, 0}, 3);
      over = item("Over", {0.2f, 0, 0}, 7);
    });
  }
  [[nodiscard]] std::string held() const {
    SceneObject* o = game::ItemMover::selectedItem(engine::Context::current()).get();
    return o ? o->name() : "";
  }
};

TEST_F(ItemDraggingTest, APressLiftsTheItemOnTopIntoTheDragLayerAndLocks) {
  press({0.1f, 0.5f});
  EXPECT_EQ(held(), "Over");
  EXPECT_TRUE(roomtest::dragLocked());
  EXPECT_TRUE(game::CameraController::stop(e));
  auto* s = over->getComponent<engine::SpriteRenderer>();
  EXPECT_EQ(s->sortingLayerName, "Drag_Layer");
  EXPECT_EQ(s->sortingOrder, 7) << "orders stay as they were";
}

TEST_F(ItemDraggingTest, ItemsThatMayNotBeDraggedAreSkippedAndNothingIsLiftedForTheInterface) {
  over->isAllowToDrag = false;
  press({0.1f, 0.5f});
  EXPECT_EQ(held(), "Under");
  release();
  advance(0.7f);
  game::GameManager::Instance(engine::Context::current())->ForUI = true;
  press({0.1f, 0.5f});
  EXPECT_EQ(held(), "");
  EXPECT_FALSE(roomtest::dragLocked());
}

TEST_F(ItemDraggingTest, TheItemStopsAtTheRoomsStopsAndAtTheBackgroundsHeight) {
  press({0.2f, 0.5f});
  moveTo({-25, 0.5f});
  EXPECT_NEAR(over->transform().position().x, -19, 1e-3f);
  // The finger returns to the first x, so that only the height limit is at work here.
  moveTo({0.2f, 20});
  EXPECT_NEAR(over->transform().position().y, 5.4f, 1e-3f) << "camera y + half the background's height";
}

TEST_F(ItemDraggingTest, HeightScalingReplacesTheScaleAndFollowsY) {
  mover->isScalingEffectUse = true;  // defaults: 0.4 at y >= 0, 1 at y <= -2
  press({0.2f, 0.5f});
  struct Case {
    float fingerY, scale;
  };
  // The finger held the item 0.5 above its pivot.
  for (Case c : {Case{1.0f, 0.4f}, Case{-0.5f, 0.7f}, Case{-2.5f, 1.0f}, Case{-3.5f, 1.0f}}) {
    // Finger y -0.5 puts the pivot at -1, halfway between 0 and -2, so the scale is halfway
    // between 0.4 and 1: 0.7. Finger y 1 and -3.5 lie beyond the range and give its end values.
    moveTo({0.2f, c.fingerY});
    EXPECT_NEAR(over->transform().localScale().x, c.scale, 1e-3f) << "finger at y " << c.fingerY;
  }
}

TEST_F(ItemDraggingTest, AReleaseDropsTheItemAfterFiftyMillisecondsAndFreesPanning) {
  press({0.2f, 0.5f});
  moveTo({3, 0.5f});
  release();
  frames(1);
  EXPECT_EQ(held(), "Over") << "still held during the delay";
  frames(3);
  EXPECT_EQ(held(), "");
  EXPECT_FALSE(game::CameraController::stop(e));
  // A release with nothing held frees the camera too.
  game::CameraController::stop(e) = true;
  press({10, 4});
  release();
  advance(0.1f);
  EXPECT_FALSE(game::CameraController::stop(e));
}

TEST_F(ItemDraggingTest, AnItemTakenFromTheFingerIsNeitherHeldNorDropped) {
  SceneObject* glow = e.world().createObject("Glow", &over->object());
  glow->setActive(false);
  over->ObjectToTurnOnTap = glow;
  press({0.2f, 0.5f});
  moveTo({3, 3});
  ASSERT_EQ(held(), "Over");
  ASSERT_TRUE(glow->activeSelf());
  EXPECT_FALSE(mover->takeFromFinger(under->object())) << "only the one held";
  EXPECT_EQ(held(), "Over");
  EXPECT_TRUE(mover->takeFromFinger(over->object()));
  EXPECT_EQ(held(), "");
  EXPECT_FALSE(glow->activeSelf()) << "what shows while held is hidden";
  // The finger goes on without it, and its lift drops nothing: the item stays where the finger left it.
  const Vec3 left = over->transform().position();
  moveTo({6, 3});
  advance(0.5f);
  EXPECT_FLOAT_EQ(over->transform().position().x, left.x);
  EXPECT_TRUE(game::CameraController::stop(e)) << "the finger does not pan the room until it lifts";
  release();
  advance(0.3f);
  EXPECT_FLOAT_EQ(over->transform().position().y, left.y) << "no drop handling ran";
  EXPECT_FALSE(mover->busy());
  EXPECT_FALSE(game::CameraController::stop(e));
  press({0.1f, 0.5f});
  EXPECT_EQ(held(), "Under") << "the next press lifts again";
}

TEST_F(ItemDraggingTest, ASecondTouchRightAfterAReleaseKeepsItsOwnItem) {
  press({10, 4});  // a tap on the empty wall
  release();
  press({0.2f, 0.5f});  // and at once a drag
  frames(5);            // past the first release's delay
  EXPECT_EQ(held(), "Over");
  EXPECT_TRUE(game::CameraController::stop(e)) << "the new drag keeps the camera still";
}

TEST_F(ItemDraggingTest, APressWhileAnItemSettlesLiftsNothing) {
  auto* plate = area("Plate", {5, 0.5f, 0}, 1);
  listArea(over, plate);
  frame();
  press({0.2f, 0.5f});
  moveTo({5, 1});
  release();
  frames(5);  // snapping now
  ASSERT_TRUE(roomtest::dragLocked());
  press({0, 0.2f});
  EXPECT_EQ(held(), "");
}

}  // namespace

namespace {

TEST_F(RoomFixture, ANewRoomStartsWithTheLocksThatTheLastOneLeftSetOpen) {
  // The last room was left with an item in the hand and the camera locked.
  SceneObject* left = e.world().createObject("LeftInTheHand");
  game::ItemMover::selectedItem(e) = left;
  game::CameraController::stop(e) = true;
  build();
  EXPECT_FALSE(roomtest::dragLocked());
  EXPECT_FALSE(game::CameraController::stop(e));
}

}  // namespace
