// The character panel: its slide, taking characters in, making room, scrolling.
#include <gtest/gtest.h>

#include "engine/core/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/framework/RoomTestSupport.h"

namespace {

using roomtest::RoomFixture;
using roomtest::SceneObject;
using roomtest::Vec2;
using roomtest::Vec3;

// Drives a character bar controller through a small built room and checks what the player would
// see and hear. Before each test, SetUp builds a floor, a button on a canvas and a strip with four
// slots under the camera, the first three of them taken. The tests then toggle the panel directly
// and send presses, moves and releases through the fixture, advancing time so that slides finish
// before positions are read. Results are read back from parents, scales, colliders and sound
// counts. Most tests first wait out the initial closing, then open the panel.
class CharacterPanelTest : public RoomFixture {
 protected:
  game::CharacterBarController* bar = nullptr;
  SceneObject* strip = nullptr;
  SceneObject* button = nullptr;
  // slotted[i] starts in the slot of the same number, which leaves Slot3 free; the tests for
  // making room and for scrolling depend on this arrangement.
  game::CharacterManager* slotted[3] = {};

  // Builds a character with one hand area only, at index 1 of arrayOfHands. The hand gets a child
  // named Point, which the spoon test later finds by that name.
  game::CharacterManager* character(const std::string& name, SceneObject* parent) {
    SceneObject* o = e.world().createObject(name, parent);
    o->setTag("Character");
    o->addComponent<engine::SpriteRenderer>()->sprite = sprite("roomHeadMax");
    auto* box = o->addComponent<engine::BoxCollider>();
    box->size = {1, 1.5f};
    // With a height of 1.5 and an offset of 0.75 the box runs from the feet up to 1.5. At the
    // panel's scale of 0.7 it still reaches 1.05, so presses 0.5 above the feet hit it.
    box->offset = {0, 0.75f};
    auto* c = o->addComponent<game::CharacterManager>();
    c->CharacterVoices = {clip("voiceMax1"), clip("voiceMax2"), clip("voiceMax3")};
    SceneObject* hand = e.world().createObject("PlacingObjectForRightHand", o);
    hand->transform().setLocalPosition({0.5f, 1, 0});
    hand->addComponent<engine::BoxCollider>()->isTrigger = true;
    auto* a = hand->addComponent<game::PlacingObjectData>();
    a->arrayOfPoints.emplace_back(e.world().createObject("Point", hand));
    c->arrayOfHands[1] = hand;
    return c;
  }

  void SetUp() override {
    build([&] {
      ground("Floor", {0, -2}, 40, 3);
      SceneObject* canvas = e.world().createObject("Canvas");
      canvas->addComponent<engine::Canvas>();
      button = e.world().createObject("PanelButton", canvas);
      button->addComponent<engine::UiRect>()->size = {100, 100};
      button->addComponent<engine::Image>();
      button->addComponent<engine::Button>();
      strip = e.world().createObject("Strip", cameraObject);
      strip->addComponent<engine::SpriteRenderer>()->sprite = sprite("roomPanelStrip");  // 24 x 3
      bar = strip->addComponent<game::CharacterBarController>();
      bar->isAutoGetStandingPoints = true;
      bar->characterPanelTransform = button;
      bar->ButtonYPositionWithHiddenPanel = -400;
      bar->ButtonYPositionWithShowingPanel = -100;
      bar->MakeScalingUpFactor_CharacterScale = true;
      for (int i = 0; i < 4; ++i)
        e.world()
            .createObject("Slot" + std::to_string(i), strip)
            ->transform()
            .setLocalPosition({i * 3.0f - 4.5f, -1.2f, 0});
      // The slots must exist by now, since each parent is looked up by name.
      for (int i = 0; i < 3; ++i)
        slotted[i] = character("Kid" + std::to_string(i), e.world().find("Slot" + std::to_string(i)));
    });
  }
  // The button function toggles, so call this only while the panel is closed. A failed ASSERT
  // leaves just this helper, and the calling test carries on.
  void openPanel() {
    bar->PanelButtonFunction();
    advance(0.9f);
    ASSERT_TRUE(bar->isCharacterPanelOpen);
  }
  [[nodiscard]] std::string slotOf(const game::CharacterManager* c) const {
    SceneObject* p = c->object().parent();
    return p ? p->name() : "";
  }
};

TEST_F(CharacterPanelTest, StartsClosedSilentlyBelowTheBackground) {
  advance(0.9f);
  EXPECT_FALSE(strip->activeSelf());
  EXPECT_EQ(soundCount("CharacterScreenOutSound"), 0);
  // Its top edge touches the background's bottom edge.
  EXPECT_NEAR(strip->transform().position().y, -5.4f - 1.5f, 1e-3f);
  EXPECT_EQ(slotted[0]->getComponent<engine::SpriteRenderer>()->sortingLayerName, "Character_Layer");
  EXPECT_TRUE(slotted[0]->isInCharacterBar);
  EXPECT_FALSE(slotted[0]->isAllowToDrag);
}

TEST_F(CharacterPanelTest, OpeningAndClosingSlideTheCameraAndPlayTheirSounds) {
  advance(0.9f);
  openPanel();
  EXPECT_EQ(soundCount("CharacterScreenInSound"), 1);
  EXPECT_NEAR(cameraObject->transform().position().y, -3, 1e-3f);
  EXPECT_NEAR(e.camera().position().y, -3, 1e-3f);
  EXPECT_NEAR(button->transform().localPosition().y, -100, 1e-3f);
  // The scale follows the panel's state: 0.7 while it is open and 0.1 once it has closed again, as
  // checked at the end.
  EXPECT_NEAR(slotted[1]->transform().localScale().x, 0.7f, 1e-3f);
  EXPECT_TRUE(slotted[1]->isAllowToDrag);
  bar->PanelButtonFunction();
  advance(0.9f);
  EXPECT_EQ(soundCount("CharacterScreenOutSound"), 1);
  EXPECT_FALSE(bar->isCharacterPanelOpen);
  EXPECT_NEAR(cameraObject->transform().position().y, 0, 1e-3f);
  EXPECT_NEAR(slotted[1]->transform().localScale().x, 0.1f, 1e-3f);
}

TEST_F(CharacterPanelTest, ACharacterHeldOverTakenSlotsPushesItsNeighboursAside) {
  advance(0.9f);
  openPanel();
  // Slot2 is read before the drag starts, so the target is a fixed point.
  Vec3 slot2 = e.world().find("Slot2")->transform().position();
  press(slotted[0]->transform().position().xy() + Vec2{0, 0.5f});
  ASSERT_EQ(game::ItemMover::selectedItem(e).get(), &slotted[0]->object());
  moveTo(slot2.xy() + Vec2{0, 0.5f});
  // The neighbours move up while the character is still held: Kid1 goes from Slot1 to Slot0 and
  // Kid2 from Slot2 to Slot1, which empties Slot2 for the release.
  advance(0.3f);
  EXPECT_EQ(slotOf(slotted[1]), "Slot0");
  EXPECT_EQ(slotOf(slotted[2]), "Slot1");
  release();
  EXPECT_EQ(slotOf(slotted[0]), "Slot2");
  EXPECT_EQ(game::ItemMover::selectedItem(e).get(), nullptr);
  EXPECT_FALSE(roomtest::dragLocked());
}

TEST_F(CharacterPanelTest, ACharacterDroppedOnTheOpenStripGoesIntoTheNearestFreeSlotAndLetsGoOfItsItems) {
  advance(0.9f);
  openPanel();
  // Kid1 out into the room, holding a spoon.
  press(slotted[1]->transform().position().xy() + Vec2{0, 0.5f});
  moveTo({2, 1});
  release();
  advance(0.8f);
  ASSERT_FALSE(slotted[1]->isInCharacterBar);
  auto* spoon = item("Spoon", {-8, -2, 0});
  frame();
  SceneObject* point = slotted[1]->arrayOfHands[1]->find("Point");
  spoon->object().setParent(point, false);
  // Set by hand because the spoon is parented straight to the point instead of being dropped on
  // the hand.
  spoon->ChildOfPAO = true;
  // Back onto the strip, near the free slot 1 (slot 3 is free too).
  press(slotted[1]->transform().position().xy() + Vec2{-0.2f, 0.5f});
  // The slots lie 3 apart, so a finger 0.4 right of Slot1 is 5.6 from Slot3 and the nearest free
  // slot is not in doubt.
  moveTo(e.world().find("Slot1")->transform().position().xy() + Vec2{0.4f, 0.5f});
  release();
  EXPECT_EQ(slotOf(slotted[1]), "Slot1");
  EXPECT_TRUE(slotted[1]->isInCharacterBar);
  EXPECT_NEAR(slotted[1]->transform().localScale().x, 0.7f, 1e-4f);
  EXPECT_EQ(slotted[1]->getComponent<engine::SpriteRenderer>()->sortingLayerName, "Character_Layer");
  EXPECT_NEAR(spoon->transform().position().x, -8, 1e-4f) << "its hand's item went home";
  // A character in the bar has its hand area switched off, so the hand collider must be disabled
  // again.
  EXPECT_FALSE(slotted[1]->arrayOfHands[1]->getComponent<engine::Collider>()->enabled());
}

// Closing or closed, the panel takes nobody in: not a character let go over the strip while it slides
// away, nor one let go over its hidden strip, which a tall screen (4:3) shows just below the room.
TEST_F(CharacterPanelTest, TheClosingOrClosedPanelTakesNoCharacterIn) {
  advance(0.9f);
  openPanel();
  press(slotted[1]->transform().position().xy() + Vec2{0, 0.5f});
  moveTo({2, 1});
  release();
  advance(0.8f);
  ASSERT_FALSE(slotted[1]->isInCharacterBar);
  auto letGoOverTheStrip = [&] {
    press(slotted[1]->transform().position().xy() + Vec2{0, 0.5f});
    ASSERT_EQ(game::ItemMover::selectedItem(e).get(), &slotted[1]->object());
    moveTo(strip->transform().position().xy());
    frame();
    // The strip's position is read afresh after the frame, because a closing panel may have moved
    // it since the first move.
    moveTo(strip->transform().position().xy());
    release();
  };
  bar->PanelButtonFunction();
  advance(0.2f);
  ASSERT_TRUE(strip->activeSelf()) << "still sliding";
  letGoOverTheStrip();
  advance(1);
  ASSERT_FALSE(bar->isCharacterPanelOpen);
  EXPECT_FALSE(slotted[1]->isInCharacterBar) << "taken in by the sliding panel";
  // rfind with position 0 can match only at the start, so npos means that the parent's name does
  // not begin with Slot.
  EXPECT_EQ(slotOf(slotted[1]).rfind("Slot", 0), std::string::npos) << "in " << slotOf(slotted[1]);

  e.camera().setScreenSize(1024, 768);  // 7.2 units above and below: the hidden strip is on the screen
  frame();
  letGoOverTheStrip();
  advance(1);
  EXPECT_FALSE(slotted[1]->isInCharacterBar) << "taken in by the closed panel";
  EXPECT_EQ(slotOf(slotted[1]).rfind("Slot", 0), std::string::npos) << "in " << slotOf(slotted[1]);
}

TEST_F(CharacterPanelTest, DraggingOnAnEmptyPartOfTheStripScrollsItWithinItsLimits) {
  advance(0.9f);
  openPanel();
  // Slot3 holds nobody, and this point is 4.2 to the right of Kid2's slot yet still within the
  // strip's height, so the press lands on no character.
  Vec2 empty = e.world().find("Slot3")->transform().position().xy() + Vec2{1.2f, 1.8f};
  press(empty);
  moveTo(empty + Vec2{-1, 0});
  EXPECT_NEAR(strip->transform().localPosition().x, -1, 1e-3f);
  // The finger asks for -8, but the strip may shift only by half its overhang: (24 - 19.2) / 2 =
  // 2.4.
  moveTo(empty + Vec2{-8, 0});
  EXPECT_NEAR(strip->transform().localPosition().x, -2.4f, 1e-3f) << "24 wide in a 19.2 wide view";
  EXPECT_NEAR(cameraObject->transform().position().x, 0, 1e-3f) << "the room does not pan meanwhile";
  release();
}

}  // namespace
