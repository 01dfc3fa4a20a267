// Placing areas: their points, the order placed items take, the owner's clips, and the instrument rule.
#include <gtest/gtest.h>

#include "engine/core/AssetCatalogue.h"
#include "game/framework/PlacingObjectDataEventHandler.h"
#include "game/framework/RoomTestSupport.h"

namespace {

using roomtest::RoomFixture;
using roomtest::SceneObject;
using roomtest::Vec2;
using roomtest::Vec3;

// Checks how a placing area finds its points, numbers what is put on it and drives its owner's
// animator. Items reach an area either by being created under one of its points or by
// InteractedWith at its place, and the two ways lead to different behaviour when the item leaves.
// Frames must run after each change before the animator's state is read.
class PlacingAreaTest : public RoomFixture {
 protected:
  // Hides the fixture's own clip, which other tests use for sounds: inside this class the name
  // gives an animation clip.
  engine::AnimationClipRef clip(const std::string& name) {
    return e.assets().get<engine::AnimationClip>(name);
  }
  /// A character-like owner with an animator holding the room's states, and a hand area with one point.
  engine::Animator* owner(game::PlacingObjectData*& hand) {
    SceneObject* o = e.world().createObject("Owner");
    auto* animator = o->addComponent<engine::Animator>();
    animator->clips = {clip("Ideal Position"), clip("PlayGuitar"), clip("PlayBaja"), clip("Sit")};
    hand = area("Hand", {0, 0, 0}, 1, {1, 1});
    hand->object().setParent(o, true);
    return animator;
  }
};

// The area starts with no made points and one stray entry, so a size of exactly 4 shows that the
// children took the list over and were not added to it.
TEST_F(PlacingAreaTest, AutoGetTakesTheChildrenInOrder) {
  game::PlacingObjectData* shelf = nullptr;
  build([&] {
    shelf = area("Shelf", {0, 0, 0}, 0);
    for (const char* n : {"A", "B", "C", "D"}) e.world().createObject(n, &shelf->object());
    shelf->arrayOfPoints = {background};  // replaced
    shelf->isAutoGet = true;
  });
  ASSERT_EQ(shelf->arrayOfPoints.size(), 4u);
  EXPECT_EQ(shelf->arrayOfPoints[0]->name(), "A");
  EXPECT_EQ(shelf->arrayOfPoints[3]->name(), "D");
}

// The order is worked out on each call: 12 + 1 = 13, then 30 + 1 = 31 once the reference changes.
// In manual mode the set number, 5, is returned as it is, without the + 1.
TEST_F(PlacingAreaTest, ThePlacingOrderFollowsTheReferenceAtEveryUse) {
  game::PlacingObjectData* plate = nullptr;
  build([&] { plate = area("Plate", {0, 0, 0}, 2, {4, 2}, 12); });
  EXPECT_EQ(plate->getSortingOrderToPlace(), 13);
  plate->objectForReference_SP->sortingOrder = 30;
  EXPECT_EQ(plate->getSortingOrderToPlace(), 31);
  plate->isManualMode = true;
  plate->sortingOrderOfPlacingObject = 5;
  EXPECT_EQ(plate->getSortingOrderToPlace(), 5);
}

TEST_F(PlacingAreaTest, AnOwnersAreaHoldingAnItemAtTheStartPlaysItsClipOnceAndNeverReturnsToIdle) {
  game::PlacingObjectData* hand = nullptr;
  engine::Animator* animator = nullptr;
  build([&] {
    animator = owner(hand);
    hand->UseAnimatorOfParent = true;
    hand->MyParent = animator;
    hand->clipToPlay = clip("Sit");
    // Made directly under the point, the spoon is already there when the room starts, which is the
    // case that must not return to idle later.
    item("Spoon", {0, 0, 0}, 0, hand->arrayOfPoints[0].get());
  });
  frames(2);
  EXPECT_EQ(animator->currentState, "Sit");
  EXPECT_TRUE(logged("here"));
  e.world().find("Spoon")->setParent(nullptr, true);
  frames(2);
  EXPECT_EQ(animator->currentState, "Sit") << "the start-time step set ForOnceTimeCalling again";
  // An item placed during play does bring the idle state back when taken away.
  auto* cup = item("Cup", {5, 0, 0});
  listArea(cup, hand);
  frame();
  cup->transform().setPosition({0, 0, 0});
  e.physics().syncTransforms();
  // Called directly, with no finger involved; the position was set by hand, so the physics is
  // brought up to date first.
  cup->InteractedWith();
  advance(0.4f);
  EXPECT_FALSE(hand->ForOnceTimeCalling);
  cup->object().setParent(nullptr, true);
  frames(2);
  EXPECT_EQ(animator->currentState, "Ideal Position");
  EXPECT_TRUE(logged("Calling From Placing Area"));
}

TEST_F(PlacingAreaTest, InstrumentsInAHandDriveTheCharactersState) {
  game::PlacingObjectData* hand = nullptr;
  engine::Animator* animator = nullptr;
  build([&] {
    animator = owner(hand);
    hand->object().addComponent<game::PlacingObjectDataEventHandler>()->character = &animator->object();
  });
  // A state other than idle, so that a wrong switch to "Ideal Position" would show.
  animator->playState("Sit");
  SceneObject* point = hand->arrayOfPoints[0].get();
  auto* spoon = item("Spoon", {0, 0, 0}, 0, point);
  frames(2);
  EXPECT_EQ(animator->currentState, "Sit")
      << "any other item changes nothing, nor does the empty point at first";
  // The spoon leaves and the guitar arrives with no frame between them, so the area goes straight
  // from one item to the other. The items differ only in name, and that decides the state.
  spoon->object().setParent(nullptr, true);
  auto* guitar = item("Guitar", {0, 0, 0}, 0, point);
  frames(2);
  EXPECT_EQ(animator->currentState, "PlayGuitar");
  guitar->object().setParent(nullptr, true);
  frames(2);
  EXPECT_EQ(animator->currentState, "Ideal Position");
  item("Baja", {0, 0, 0}, 0, point);
  frames(2);
  EXPECT_EQ(animator->currentState, "PlayBaja");
}

}  // namespace
