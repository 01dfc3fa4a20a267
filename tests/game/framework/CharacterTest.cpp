// Characters: seats, hands, dresses, the pose they resume, and the way back to the panel.
#include <gtest/gtest.h>

#include "engine/core/AssetCatalogue.h"
#include "engine/render/SortingTools.h"
#include "game/framework/RoomTestSupport.h"

namespace {

using roomtest::RoomFixture;
using roomtest::SceneObject;
using roomtest::Vec2;
using roomtest::Vec3;

// Exercises a character manager in rooms that each test builds for itself, with no shared objects
// beyond the fixture. Most tests skip the finger: they place the character, set the remembered
// lift position where it matters, and call InteractedWith as a drop would. Anything moved by hand
// onto an area needs a physics sync before that call. Time is then advanced and the result is read
// from the parent, the position, the animator state, the log and the drag lock, which must be free
// again after a drop that finds no place.
class CharacterTest : public RoomFixture {
 protected:
  // Hides the fixture's clip, which the sound fields use; within this class a plain clip is an
  // animation, so sounds are written with the full ShellFixture name.
  engine::AnimationClipRef clip(const std::string& name) {
    return e.assets().get<engine::AnimationClip>(name);
  }

  /// A character with its feet at `at`: a body sprite, an animator, and two hand areas (each with a point).
  game::CharacterManager* character(const std::string& name, Vec3 at, SceneObject* parent = nullptr) {
    SceneObject* o = e.world().createObject(name, parent);
    o->setTag("Character");
    // With a parent, the position is local to it; without one it is a world position.
    if (parent)
      o->transform().setLocalPosition(at);
    else
      o->transform().setPosition(at);
    o->addComponent<engine::SpriteRenderer>()->sprite = sprite("roomHeadLily");
    auto* box = o->addComponent<engine::BoxCollider>();
    box->size = {1, 2};
    box->offset = {0, 1};
    auto* animator = o->addComponent<engine::Animator>();
    animator->clips = {clip("Ideal Position"), clip("Sit")};
    auto* c = o->addComponent<game::CharacterManager>();
    c->CharacterVoices = {shelltest::ShellFixture::clip("voiceLily1"),
                          shelltest::ShellFixture::clip("voiceLily2"),
                          shelltest::ShellFixture::clip("voiceLily3")};
    c->isInCharacterBar = false;
    // arrayOfHands is not filled here: the two areas made below are found by the character itself,
    // left at index 0 and right at index 1.
    c->AutoGetParts = true;
    for (const char* hand : {"PlacingObjectForLeftHand", "PlacingObjectForRightHand"}) {
      auto* a = area(hand, {0, 0, 0}, 1, {0.8f, 0.8f});
      // Parented without keeping the world position, then placed by local coordinates, so the
      // hands sit 0.7 to either side and 1 above the feet wherever the character stands.
      a->object().setParent(o, false);
      a->transform().setLocalPosition(
          {std::string(hand).find("Left") != std::string::npos ? -0.7f : 0.7f, 1, 0});
    }
    return c;
  }
};

TEST_F(CharacterTest, FindsItsHandsAndTheDressItWears) {
  game::CharacterManager* c = nullptr;
  build([&] {
    c = character("Lily", {0, -3, 0});
    for (int i = 0; i < 4; ++i) {
      SceneObject* d = e.world().createObject("Dress" + std::to_string(i), &c->object());
      d->setActive(i == 1 || i == 3);
      c->arrayOfDress.emplace_back(d);
    }
  });
  // Dresses 1 and 3 both start active, and the later one counts as the dress being worn.
  EXPECT_EQ(c->currentDressNumber, 3);
  EXPECT_EQ(c->currentShoesNumber, -1) << "no shoes: left as it was";
  ASSERT_TRUE(c->arrayOfHands[0]);
  EXPECT_EQ(c->arrayOfHands[0]->name(), "PlacingObjectForLeftHand");
  EXPECT_EQ(c->arrayOfHands[1]->name(), "PlacingObjectForRightHand");
  c->ChangeMyDressTo(0);
  EXPECT_TRUE(c->arrayOfDress[0]->activeSelf());
  EXPECT_FALSE(c->arrayOfDress[3]->activeSelf());
}

TEST_F(CharacterTest, SeatedOnAChairThatEmptiesHandsTheCupFallsAndTheHandsTakeNothing) {
  game::CharacterManager* c = nullptr;
  game::PlacingObjectData* chair = nullptr;
  game::Interactable* cup = nullptr;
  build([&] {
    ground("Floor", {0, -4}, 40, 2);
    chair = area("Chair", {5, -2, 0}, 1, {2, 3});
    chair->ResetHandItemsOnPlace = true;
    chair->clipToPlay = clip("Sit");
    c = character("Lily", {-5, -4, 0});
    c->arrayOfAreasToCollideWith.emplace_back(chair->getComponent<engine::Collider>());
    cup = item("Cup", {-8, -4, 0});
  });
  // The cup into her right hand first.
  game::PlacingObjectData* hand = c->arrayOfHands[1]->getComponent<game::PlacingObjectData>();
  listArea(cup, hand);
  cup->object().setParent(nullptr, true);
  cup->transform().setPosition(hand->transform().position());
  // The cup was moved through its transform, so the physics must catch up before the drop looks
  // for areas under it. The same holds for Lily and the chair below.
  e.physics().syncTransforms();
  cup->InteractedWith();
  advance(0.4f);
  ASSERT_EQ(cup->object().parent(), hand->arrayOfPoints[0].get());
  // Then Lily onto the chair.
  c->transform().setPosition({5, -2, 0});
  e.physics().syncTransforms();
  c->InteractedWith();
  advance(0.8f);
  EXPECT_EQ(c->object().parent(), chair->arrayOfPoints[0].get());
  EXPECT_EQ(c->getComponent<engine::Animator>()->currentState, "Sit");
  EXPECT_FALSE(cup->ChildOfPAO);
  EXPECT_NEAR(cup->transform().position().y, -4, 1e-3f) << "fell to the floor below the hand";
  EXPECT_FALSE(hand->myCollider2D->enabled()) << "a seated character's hands take nothing";
  // Hidden and shown again (in a cupboard, say), she resumes sitting.
  c->getComponent<engine::Animator>()->playState("Ideal Position");
  // The animator has just been put into another state, so finding Sit after the object is shown
  // again proves that the character restored it.
  c->object().setActive(false);
  c->object().setActive(true);
  frame();
  EXPECT_EQ(c->getComponent<engine::Animator>()->currentState, "Sit");
  EXPECT_TRUE(logged("Character Sit"));
}

TEST_F(CharacterTest, LiftedFromThePanelAndDroppedInTheSkyItGoesBackToTheNearestFreeSlot) {
  game::CharacterBarController* bar = nullptr;
  game::CharacterManager* c = nullptr;
  build([&] {
    SceneObject* strip = e.world().createObject("Strip", cameraObject);
    strip->addComponent<engine::SpriteRenderer>()->sprite = sprite("roomPanelStrip");
    bar = strip->addComponent<game::CharacterBarController>();
    bar->isAutoGetStandingPoints = true;
    for (int i = 0; i < 3; ++i)
      e.world()
          .createObject("Slot" + std::to_string(i), strip)
          ->transform()
          .setLocalPosition({i * 3.0f - 3, -1, 0});
    c = character("Mom", {0, 0, 0}, e.world().find("Slot1"));
    c->isInCharacterBar = true;
  });
  frame();
  const int initialOrder = c->initialSortingOrder();
  game::ItemMover::previousPosition(e) = c->transform().position();
  // Checks the set-up: the character was lifted from down in the panel. The next test remembers a
  // lift at y 1 instead, and there the character returns to that spot in the room.
  ASSERT_LE(game::ItemMover::previousPosition(e).y, -5.14f);
  c->object().setParent(nullptr, true);
  c->transform().setPosition({8, 4, 0});  // no ground anywhere
  c->InteractedWith();
  EXPECT_TRUE(logged("Resetting the Character Position."));
  // The slots stand at -3, 0 and 3 along the strip, so the last is closest to x 8. Slot1, where
  // she came from, is free as well but farther off.
  EXPECT_EQ(c->object().parent()->name(), "Slot2") << "the free slot nearest to where it was let go";
  EXPECT_TRUE(c->isInCharacterBar);
  auto* s = c->getComponent<engine::SpriteRenderer>();
  EXPECT_EQ(s->sortingLayerName, "Character_Layer");
  EXPECT_EQ(s->sortingOrder, initialOrder);
  EXPECT_NEAR(c->transform().localScale().x, 0.7f, 1e-4f);
  EXPECT_FALSE(roomtest::dragLocked());
}

TEST_F(CharacterTest, LiftedInTheRoomAndDroppedWhereNothingIsItIsDroppedOnceMoreWhereItWasLifted) {
  game::CharacterManager* c = nullptr;
  build([&] { c = character("Max", {2, 1, 0}); });
  game::ItemMover::previousPosition(e) = {2, 1, 0};
  c->transform().setPosition({-6, 3, 0});
  // This room has no ground at all, so the old spot offers nothing to land on either. The
  // character must still stay there and the drag lock must be given back.
  c->InteractedWith();
  EXPECT_NEAR(c->transform().position().x, 2, 1e-4f);
  EXPECT_NEAR(c->transform().position().y, 1, 1e-4f);
  EXPECT_FALSE(roomtest::dragLocked());
}

// Characters the scene puts in the room settle onto their floor without a sound (nobody dropped them);
// the first real drop lands with one.
TEST_F(CharacterTest, SettlingWhereTheScenePutsItIsSilentAndALaterDropLandsWithItsSound) {
  game::CharacterManager *high = nullptr, *onFloor = nullptr;
  build([&] {
    ground("Floor", {0, -3, 0}, 30, 1);
    high = character("Lily", {-4, -2, 0});
    onFloor = character("Max", {4, -3, 0});
    for (auto* c : {high, onFloor}) {
      // Set on both, although one starts 1 above the floor: that one must still come down, and
      // without a sound.
      c->isAlreadyOnGround = true;
      c->arrayOfObjectPlacedSounds = {shelltest::ShellFixture::clip("roomPlaceSoft")};
    }
  });
  advance(0.8f);
  EXPECT_NEAR(high->transform().position().y, -3, 0.01f);
  EXPECT_EQ(soundCount("roomPlaceSoft"), 0);
  // After settling, the feet are at -3 and the box reaches up to -1, so a press at -2 still
  // catches the character.
  dragItem({-4, -2}, {-1, -1.5f});
  EXPECT_NEAR(high->transform().position().y, -3, 0.01f);
  EXPECT_EQ(soundCount("roomPlaceSoft"), 1);
}

}  // namespace
