// Things held in hands: a pair of parts that go home together, and a picture that hands a real item to
// the finger.
#include <tuple>

#include <gtest/gtest.h>

#include "game/framework/ForHandItemTapped.h"
#include "game/framework/HandlingTwoItems.h"
#include "game/framework/PairHandOut.h"
#include "game/framework/RoomTestSupport.h"
#include "game/state/GameManager.h"

namespace {

using roomtest::RoomFixture;
using roomtest::SceneObject;
using roomtest::Vec2;
using roomtest::Vec3;

// Builds small rooms and drives held parts through them, by calling the parts directly or by
// simulated presses and drags. The tests create their objects inside `build`, act, check what must
// hold at once, then let time run with `advance` before checking where things came to rest. Parts
// made by `pairIn` are children of their holder, so a part is home when its parent is the holder
// again and its local x is back at -0.3 or 0.3.
class HandItemsTest : public RoomFixture {
 protected:
  // Two parts of one pair inside `holder`, each knowing the other, as a pair of maracas in their box.
  std::pair<game::HandlingTwoItems*, game::HandlingTwoItems*> pairIn(game::Interactable* holder) {
    // Positions are local to the holder. With a width of 0.4 the left box spans -0.5 to -0.1 and
    // the right one 0.1 to 0.5, so the two never overlap.
    auto part = [&](const char* n, float x) {
      SceneObject* o = e.world().createObject(n, &holder->object());
      o->transform().setLocalPosition({x, 0.5f, 0});
      o->addComponent<engine::SpriteRenderer>()->sprite = sprite("roomApple");
      o->addComponent<engine::BoxCollider>()->size = {0.4f, 0.8f};
      return o->addComponent<game::HandlingTwoItems>();
    };
    game::HandlingTwoItems* left = part("Left", -0.3f);
    game::HandlingTwoItems* right = part("Right", 0.3f);
    // Linked both ways, because a test calls only one part and expects the other to come back with
    // it.
    left->MySecondBrother = right;
    right->MySecondBrother = left;
    return {left, right};
  }
};

TEST_F(HandItemsTest, OnePartGoingHomeBringsBothBackAndFreesTheCarrier) {
  game::Interactable* carrier = nullptr;
  game::HandlingTwoItems *left = nullptr, *right = nullptr;
  SceneObject* hand = nullptr;
  build([&] {
    carrier = item("Case", {0, -2, 0});
    std::tie(left, right) = pairIn(carrier);
    hand = e.world().createObject("Hand");
    hand->transform().setPosition({5, 1, 0});
  });
  EXPECT_FALSE(left->getComponent<engine::BoxCollider>()->enabled());
  // Locks the carrier by hand, as no `PairHandOut` is on it here; the checks after `BackToInitial`
  // then pass only if the return itself unlocks it.
  carrier->isAllowToDrag = false;
  carrier->getComponent<engine::BoxCollider>()->setEnabled(false);
  for (auto* p : {left, right}) {
    p->object().setParent(hand, false);
    p->transform().setLocalPosition({0, 0, 0});
    p->SetInHands();
  }
  EXPECT_TRUE(left->isHanded);
  // Only the left part is called. Both flags and the carrier must change at once, before any time
  // runs; only the movement takes time.
  left->BackToInitial();
  EXPECT_FALSE(left->isHanded);
  EXPECT_FALSE(right->isHanded);
  EXPECT_TRUE(carrier->isAllowToDrag);
  EXPECT_TRUE(carrier->getComponent<engine::BoxCollider>()->enabled());
  // The right part must still be more than 0.05 from its place after 0.4 s and within 0.001 of it
  // after 0.9 s in all.
  advance(0.4f);
  EXPECT_GT(std::abs(right->transform().localPosition().x - 0.3f), 0.05f);  // still on its way
  advance(0.5f);
  EXPECT_EQ(right->object().parent(), &carrier->object());
  EXPECT_NEAR(right->transform().localPosition().x, 0.3f, 0.001f);
  EXPECT_NEAR(left->transform().localPosition().x, -0.3f, 0.001f);
}

// A box of two parts dropped into a hand: the parts go to the character's grips and the box goes home
// locked until one part sends both back; a character without grips just holds the box.
TEST_F(HandItemsTest, ABoxDroppedIntoAHandHandsItsPartsToTheGripsAndWaitsForThemAtHome) {
  game::Interactable* box = nullptr;
  game::HandlingTwoItems *left = nullptr, *right = nullptr;
  SceneObject *gripL = nullptr, *gripR = nullptr, *plainHand = nullptr;
  build([&] {
    ground("Floor", {0, -3, 0}, 30, 2);
    box = item("Box", {-4, -3, 0}, 2);
    box->isAlreadyOnGround = true;
    auto* handOut = box->object().addComponent<game::PairHandOut>();
    std::tie(left, right) = pairIn(box);
    handOut->leftPart = left;
    handOut->rightPart = right;
    for (auto [name, x, grips] : {std::tuple{"Kid", 3.0f, true}, std::tuple{"Doll", 9.0f, false}}) {
      SceneObject* kid = e.world().createObject(name);
      kid->setTag("Character");
      kid->transform().setPosition({x, -3, 0});
      SceneObject* upper = e.world().createObject("Upper", kid);
      game::PlacingObjectData* hand = area(std::string(name) + "Hand", {x + 1, 0, 0}, 1, {1, 1});
      // Keeps the world position, so the hands stay at x 4 and 10, where the two drags let go.
      hand->object().setParent(upper, true);
      listArea(box, hand);
      if (!grips) {
        plainHand = &hand->object();
        continue;
      }
      // Under a character at (3, -3), local (-1, 3) and (1, 3) put the grips at world (2, 0) and
      // (4, 0); hence the right part is expected at x 4.
      gripL = e.world().createObject("LeftGrip", upper);
      gripL->transform().setLocalPosition({-1, 3, 0});
      gripR = e.world().createObject("RightGrip", upper);
      gripR->transform().setLocalPosition({1, 3, 0});
    }
  });
  dragItem({-4, -2.5f}, {4, 0});
  EXPECT_EQ(left->object().parent(), gripL);
  EXPECT_EQ(right->object().parent(), gripR);
  EXPECT_TRUE(left->isHanded && right->isHanded);
  EXPECT_NEAR(right->transform().position().x, 4, 0.001f);
  EXPECT_NEAR(box->transform().position().x, -4, 0.001f);
  EXPECT_FALSE(box->isAllowToDrag);
  // Only this box is barred from dragging; the lock shared by all drags must be free again.
  EXPECT_FALSE(roomtest::dragLocked());
  press({-4, -2.5f});
  EXPECT_FALSE(game::ItemMover::selectedItem(e));
  release();

  // Must come before the second drag, since the box can't be picked up until its parts are back.
  box->getComponent<game::PairHandOut>()->SendHome();
  advance(0.9f);
  EXPECT_EQ(left->object().parent(), &box->object());
  EXPECT_TRUE(box->isAllowToDrag);
  // Into a hand of a character without grips: the box stays there with its parts.
  dragItem({-4, -2.5f}, {10, 0});
  // The box hangs one level below the hand, under an object in between, so the hand is its
  // parent's parent.
  EXPECT_TRUE(box->object().parent() && box->object().parent()->parent() == plainHand);
  EXPECT_EQ(left->object().parent(), &box->object());
  EXPECT_FALSE(left->isHanded);
}

TEST_F(HandItemsTest, ATapOnTheHandPictureHandsTheItemToTheFingerUnlessAPanelIsOpen) {
  game::Interactable* guitar = nullptr;
  game::ForHandItemTapped* target = nullptr;
  build([&] {
    guitar = item("Guitar", {-6, -2, 0}, 2);
    guitar->transform().setLocalScale({1.5f, 1.5f, 1});
    ground("Floor", {0, -3, 0}, 30, 2);
    SceneObject* o = e.world().createObject("InHand");
    o->transform().setPosition({3, 0, 0});
    o->addComponent<engine::BoxCollider>()->size = {1, 1};
    target = o->addComponent<game::ForHandItemTapped>();
    target->ObjectToSwitch = guitar;
  });
  // Shrunk only after the room is built with scale 1.5, so the later check shows that the tap
  // restores the built size rather than keeping 0.5.
  guitar->transform().setLocalScale({0.5f, 0.5f, 1});  // shrunk, as in a hand
  // With `ForUI` set the same press must select nothing; it is released and the flag cleared so
  // that the next press starts afresh.
  game::GameManager::Instance(engine::Context::current())->ForUI = true;
  press({3, 0});
  release();
  EXPECT_FALSE(game::ItemMover::selectedItem(e));
  game::GameManager::Instance(engine::Context::current())->ForUI = false;
  press({3, 0});
  EXPECT_EQ(game::ItemMover::selectedItem(e).get(), &guitar->object());
  EXPECT_NEAR(guitar->transform().position().x, 3, 0.01f);
  EXPECT_NEAR(guitar->transform().localScale().x, 1.5f, 0.001f);
  EXPECT_EQ(guitar->getComponent<engine::SpriteRenderer>()->sortingLayerName, "Drag_Layer");
  EXPECT_TRUE(game::CameraController::stop(e));
  release();
  advance(0.8f);
  EXPECT_FALSE(game::ItemMover::selectedItem(e));
  EXPECT_NEAR(guitar->transform().position().y, -3, 0.01f);  // dropped like any dragged item
  EXPECT_FALSE(roomtest::dragLocked());
}

}  // namespace
