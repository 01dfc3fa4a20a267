// Characters who live: bites of held food, sips of a full glass, sleeping where a placing says so and a
// tap that wakes.
#include <gtest/gtest.h>

#include <array>

#include "game/framework/CharacterCup.h"
#include "game/framework/CharacterFood.h"
#include "game/framework/CharacterLife.h"
#include "game/framework/RoomTestSupport.h"
#include "game/gadgets/FillingGlass.h"

namespace {

using roomtest::RoomFixture;
using roomtest::SceneObject;
using roomtest::Vec2;
using roomtest::Vec3;

// Shared ground for the tests of eating, drinking and sleeping. character() fills `life` and
// `mouth`, so it has to run, inside the room's build callback, before holdToMouth() or any check
// on them. Time passes only when a test advances it, so each test decides how long a thing stays
// at the mouth.
class CharacterLifeTest : public RoomFixture {
 protected:
  game::CharacterLife* life = nullptr;
  SceneObject* mouth = nullptr;

  /// A character at `at` whose mouth is 2 above its feet.
  void character(Vec3 at) {
    // The object's position is its feet: the box, 2 high and moved up by 1, reaches from there to
    // the mouth. Placed at (4, -3), the character has its mouth at (4, -1).
    SceneObject* o = e.world().createObject("Lily");
    o->setTag("Character");
    o->transform().setPosition(at);
    auto* box = o->addComponent<engine::BoxCollider>();
    box->size = {1, 2};
    box->offset = {0, 1};
    auto* c = o->addComponent<game::CharacterManager>();
    c->CharacterVoices = {clip("voiceLily1"), clip("voiceLily2"), clip("voiceLily3")};
    c->isInCharacterBar = false;
    life = o->addComponent<game::CharacterLife>();
    mouth = e.world().createObject("Mouth", o);
    mouth->transform().setLocalPosition({0, 2, 0});
    life->mouth = mouth;
    life->munchSound = clip("characterMunch");
    life->gulpSound = clip("characterGulp");
  }
  // `pictures` chooses how a bite shows: with the two bite pictures the food changes its sprite,
  // without them it gets smaller. The food part sits on the same object as the Interactable, which
  // is how a drag and a reset reach it.
  game::CharacterFood* food(Vec3 at, bool pictures) {
    game::Interactable* apple = item("Apple", at, 0, nullptr, {1.2f, 1.3f});
    auto* f = apple->object().addComponent<game::CharacterFood>();
    if (pictures) f->biteSprites = {sprite("characterBiteApple1"), sprite("characterBiteApple2")};
    return f;
  }
  /// Lifts what lies at `from` and holds it with its middle over the mouth.
  void holdToMouth(Vec2 from) {
    press(from);
    // World position, since the mouth is a child of the character. The finger is left down on
    // purpose: eating and drinking go on while the thing is held, and the test calls release()
    // itself.
    const Vec3 m = mouth->transform().position();
    moveTo({m.x, m.y});
  }
};

// Two pictures serve three bites: the first two bites each show one, and the third finishes the
// food, so there is no picture for it.
TEST_F(CharacterLifeTest, HeldFoodIsEatenInThreeBitesThenComesBackWhole) {
  game::CharacterFood* apple = nullptr;
  build([&] {
    ground("Floor", {0, -3, 0}, 40);
    character({4, -3, 0});
    apple = food({-4, -3, 0}, true);
  });
  // This reference stays good through the whole test because eaten food is hidden and later shown
  // again, not destroyed.
  auto& picture = apple->object().requireComponent<engine::SpriteRenderer>();
  // The apple is 1.3 high and stands at -3, so -3 + 0.65 = -2.35 presses its middle.
  holdToMouth({-4, -2.35f});
  // The extra 0.05 s carries the check just past the bite. The next two advances are exactly one
  // bite long and keep that margin, so each check falls shortly after its own bite.
  advance(game::CharacterLife::kBiteSeconds + 0.05f);
  EXPECT_EQ(apple->bitesTaken(), 1);
  EXPECT_EQ(picture.sprite->name, "characterBiteApple1");
  EXPECT_EQ(soundCount("characterMunch"), 1);
  advance(game::CharacterLife::kBiteSeconds);
  EXPECT_EQ(picture.sprite->name, "characterBiteApple2");
  advance(game::CharacterLife::kBiteSeconds);
  EXPECT_TRUE(apple->eaten());
  EXPECT_EQ(life->mealsEaten, 1);
  // Gone from the fingers, home, and unseen: nothing is left to lift or to draw.
  EXPECT_FALSE(game::ItemMover::selectedItem(e));
  EXPECT_FALSE(picture.enabled());
  EXPECT_FALSE(apple->object().requireComponent<engine::BoxCollider>().enabled());
  EXPECT_NEAR(apple->transform().position().x, -4, 0.001f);
  // The finger still down over the mouth eats nothing more, and its lifting frees the room.
  advance(1);
  // One munch for each bite and none in the second after the last: a fourth would mean that eaten
  // food is still being bitten.
  EXPECT_EQ(soundCount("characterMunch"), 3);
  release();
  advance(0.2f);
  EXPECT_FALSE(mover->busy());
  // With the 1.2 s already gone since the last bite, this is past the return time whether it is
  // counted from the bite or from the finger's lifting.
  advance(apple->respawnSeconds);
  EXPECT_TRUE(picture.enabled());
  EXPECT_EQ(picture.sprite->name, "roomApple");
  EXPECT_EQ(apple->bitesTaken(), 0);
  EXPECT_TRUE(apple->object().requireComponent<engine::BoxCollider>().enabled());
}

TEST_F(CharacterLifeTest, FoodTakenAwayKeepsItsBitesUntilItIsReset) {
  game::CharacterFood* apple = nullptr;
  build([&] {
    ground("Floor", {0, -3, 0}, 40);
    character({4, -3, 0});
    apple = food({-4, -3, 0}, false);
  });
  holdToMouth({-4, -2.35f});
  advance(game::CharacterLife::kBiteSeconds + 0.05f);
  ASSERT_EQ(apple->bitesTaken(), 1);
  // Without pictures a bite makes it smaller, and stays so whatever scale the drag gives it.
  EXPECT_NEAR(apple->transform().localScale().x, 1 - game::CharacterFood::kShrinkPerBite, 0.001f);
  moveTo({-4, 0});
  // Stands for a drag that sets its own scale. The shrink has to multiply the new 1.2, not the 1
  // the apple began with, and one frame is enough for it to be put back on.
  apple->transform().setLocalScale({1.2f, 1.2f, 1.2f});
  frame();
  EXPECT_NEAR(apple->transform().localScale().x, 1.2f * (1 - game::CharacterFood::kShrinkPerBite), 0.001f);
  advance(2);
  EXPECT_EQ(apple->bitesTaken(), 1) << "away from the mouth nothing is eaten";
  release();
  advance(0.8f);
  // The reset is asked of the Interactable, not of the food, so this also checks that the food
  // hears of it.
  apple->getComponent<game::Interactable>()->ResetMe();
  EXPECT_EQ(apple->bitesTaken(), 0);
}

TEST_F(CharacterLifeTest, AFullGlassIsDrunkEmptyAndAGlassStillFillingIsNot) {
  game::FillingGlass* glass = nullptr;
  build([&] {
    ground("Floor", {0, -3, 0}, 40);
    character({4, -3, 0});
    game::Interactable* g = item("Glass", {-4, -3, 0});
    // The juice is a child whose height scale is the fill level: 0.2 here is partly filled, kFull
    // is full and 0 is empty.
    SceneObject* level = e.world().createObject("GlassJuice", &g->object());
    level->transform().setLocalScale({0.5f, 0.2f, 1});
    glass = g->object().addComponent<game::FillingGlass>();
    glass->MyFillingLayer = level->addComponent<engine::SpriteRenderer>();
  });
  engine::Transform& level = glass->MyFillingLayer->transform();
  holdToMouth({-4, -2.5f});
  advance(1.5f);
  EXPECT_NEAR(level.localScale().y, 0.2f, 0.001f) << "a glass not yet full is left to fill";
  EXPECT_EQ(soundCount("characterGulp"), 0);
  // A finished filling is both the flag and the level, so the test sets the two together. The
  // finger has not moved since the glass came to the mouth: drinking must begin by itself once the
  // glass is full.
  glass->isFilled = true;
  level.setLocalScale({0.5f, game::FillingGlass::kFull, 1});
  advance(0.5f);
  EXPECT_GT(soundCount("characterGulp"), 0);
  EXPECT_FALSE(glass->isFilled) << "begun, it can be topped up again";
  EXPECT_TRUE(glass->hasDrink());
  // Two seconds of drinking in all. The level must end at exactly 0, not merely near it.
  advance(1.5f);
  EXPECT_EQ(level.localScale().y, 0);
  EXPECT_FALSE(glass->hasDrink());
  EXPECT_EQ(life->drinksDrunk, 1);
  advance(1);
  EXPECT_EQ(life->drinksDrunk, 1) << "an empty glass is drunk only once";
}

// No character is needed: Sip() is called directly with the seconds drunk and answers true only on
// the call that empties the cup.
TEST_F(CharacterLifeTest, ACupIsEmptiedOnceAndFillsAgainByItselfWithoutABottle) {
  game::CharacterCup* cup = nullptr;
  build([&] {
    game::Interactable* it = item("Cup", {0, -3, 0});
    cup = it->object().addComponent<game::CharacterCup>();
    cup->emptySprite = sprite("characterCupEmpty");
  });
  auto& picture = cup->object().requireComponent<engine::SpriteRenderer>();
  // Each sip is 0.6 of what the cup holds: the first leaves it unfinished, the second brings the
  // sum to 1.2 and empties it.
  EXPECT_FALSE(cup->Sip(cup->sipSeconds * 0.6f));
  EXPECT_TRUE(cup->Sip(cup->sipSeconds * 0.6f)) << "the sips add up";
  EXPECT_FALSE(cup->hasDrink());
  EXPECT_FALSE(cup->Sip(1)) << "an empty cup is emptied only once";
  EXPECT_EQ(picture.sprite->name, "characterCupEmpty");
  advance(cup->refillSeconds + 0.1f);
  EXPECT_TRUE(cup->hasDrink());
  EXPECT_EQ(picture.sprite->name, "roomApple") << "full again, with the picture it had";
  cup->Sip(cup->sipSeconds);
  // No time passes between the sip and this reset, so the drink that is back comes from the reset
  // and not from the refill timer.
  cup->getComponent<game::Interactable>()->ResetMe();
  EXPECT_TRUE(cup->hasDrink()) << "a reset fills it";
}

TEST_F(CharacterLifeTest, SleepsWhereThePlacingSaysSleepAndATapWakesItToLieThereAwake) {
  build([&] { character({0, -3, 0}); });
  // `asked` is the clip the placing names, `played` the clip that comes back for it, and `asleep`
  // whether the character sleeps afterwards.
  struct Case {
    const char* asked;
    bool tappedFirst;
    const char* played;
    bool asleep;
  };
  for (const Case& c : {Case{"Sit", false, "Sit", false}, Case{"Sleep", false, "Sleep", true},
                        Case{"Sleep", true, "Sleep", false}}) {
    SCOPED_TRACE(std::string(c.asked) + (c.tappedFirst ? ", tapped asleep" : ""));
    life->FallAsleep();
    auto& m = life->object().requireComponent<game::CharacterManager>();
    if (c.tappedFirst) {
      m.StartAction();
      m.EndAction();
      EXPECT_FALSE(life->isAsleep) << "a tap wakes it at once";
    }
    // Every case is awake by now, so only the earlier tap can explain the different ends:
    // untapped, "Sleep" puts it to sleep again; tapped, it gets the same clip but stays awake.
    life->WakeUp();
    EXPECT_EQ(life->clipForPlacing(c.asked), c.played);
    EXPECT_EQ(life->isAsleep, c.asleep);
  }
  // Carried away from the bed (a press let go far from where it lifted) is no tap.
  life->FallAsleep();
  auto& m = life->object().requireComponent<game::CharacterManager>();
  m.StartAction();
  // The move must come between the two calls: a tap is told from a carry by how far the character
  // went from StartAction to EndAction, here 3 units against 0 in the cases above.
  life->transform().setPosition({3, -3, 0});
  m.EndAction();
  EXPECT_EQ(life->clipForPlacing("Sleep"), "Sleep");
  // Covers the tap in the last case too: waking a sleeper does not count as a giggle.
  EXPECT_EQ(life->giggles, 0);
}

}  // namespace

namespace {

// Adds a face and two hands to the character. handsAndFace() must run before holdIn(), which needs
// the hand points. Index 0 is the left hand and 1 the right, in `points` as in the manager's own
// array.
class CharacterHandsTest : public CharacterLifeTest {
 protected:
  game::CharacterManager* manager = nullptr;
  SceneObject* face = nullptr;
  std::array<SceneObject*, 2> points{};

  /// The character with a face (a smile 1 wide, 0.8 high, at 2.5 above its feet) and two hand areas a
  /// little lower at its sides, drawn with the light open hand.
  void handsAndFace() {
    character({0, -3, 0});
    SceneObject* o = &life->object();
    manager = o->getComponent<game::CharacterManager>();
    face = e.world().createObject("Smile", o);
    face->transform().setLocalPosition({0, 2.5f, 0});
    auto* s = face->addComponent<engine::SpriteRenderer>();
    s->sprite = sprite("roomFaceSmile");
    s->sortingOrder = 6;
    manager->Smile = face;
    for (int i = 0; i < 2; ++i) {
      game::PlacingObjectData* a = area(i == 0 ? "LeftHand" : "RightHand", {0, 0, 0}, 1, {0.8f, 0.8f});
      a->object().setParent(o, false);
      // Set after the parent, so it is measured from the feet: the hands are 0.9 below the smile,
      // near enough for a tall thing to reach up over the face.
      a->transform().setLocalPosition({i == 0 ? -0.5f : 0.5f, 1.6f, 0});
      auto& hand = a->object().requireComponent<engine::SpriteRenderer>();
      hand.sprite = sprite("roomHand_light");
      hand.sortingOrder = 8;
      manager->arrayOfHands[static_cast<size_t>(i)] = &a->object();
      points[static_cast<size_t>(i)] = a->arrayOfPoints[0].get();
    }
  }
  /// Puts a thing `height` high, drawn at order 20, straight into a hand's point.
  SceneObject* holdIn(int hand, const std::string& name, float height) {
    game::Interactable* it = item(name, {0, 0, 0}, 20, points[static_cast<size_t>(hand)], {0.6f, height});
    it->object().requireComponent<engine::SpriteRenderer>().sprite = sprite("roomMilk");
    // Starting from exactly 0 under the point, any other local height later on shows that the
    // thing was let down.
    it->transform().setLocalPosition({0, 0, 0});
    return &it->object();
  }
};

TEST_F(CharacterHandsTest, AHandClosesOverWhatItHoldsAndOpensWhenItIsTaken) {
  SceneObject* apple = nullptr;
  build([&] { handsAndFace(); });
  auto& hand = manager->arrayOfHands[1]->requireComponent<engine::SpriteRenderer>();
  apple = holdIn(1, "Apple", 0.4f);
  frame();
  EXPECT_EQ(hand.sprite->name, "characterHandClosed_light");
  EXPECT_GT(hand.sortingOrder, 20) << "the closed hand is drawn over what it holds";
  // Taken away by a plain change of parent, with nothing told to the hand: it has to notice by
  // itself on the next frame.
  apple->setParent(nullptr, true);
  frame();
  EXPECT_EQ(hand.sprite->name, "roomHand_light");
}

TEST_F(CharacterHandsTest, WhatAHandHoldsIsLetDownUntilTheFaceIsClearButAnInstrumentIsNot) {
  build([&] { handsAndFace(); });
  const engine::Rect f = face->requireComponent<engine::SpriteRenderer>().bounds();
  // Both things have the same picture and size; apart from the hand, only the name tells the
  // instrument from the milk.
  SceneObject* milk = holdIn(0, "Milk", 2);
  SceneObject* guitar = holdIn(1, "Guitar", 2);
  frame();
  const engine::Rect m = milk->requireComponent<engine::SpriteRenderer>().bounds();
  EXPECT_LE(m.max.y, f.min.y + 0.001f) << "the milk is let down below the face";
  EXPECT_LT(milk->transform().localPosition().y, 0);
  EXPECT_EQ(guitar->transform().localPosition().y, 0) << "an instrument keeps the place its clip gives it";
  // Let down once, it stays where the face is clear.
  const float y = milk->transform().localPosition().y;
  frames(3);
  // Compared exactly: a let-down applied again each frame would make the milk creep lower.
  EXPECT_EQ(milk->transform().localPosition().y, y);
}

TEST_F(CharacterHandsTest, TheFaceTurnsToAThingHeldNearAndBlinksNowAndThenButNotAsleep) {
  build([&] {
    handsAndFace();
    life->blinkSprites = {sprite("characterBlinkSmile")};
    life->blinkEverySeconds = 1;
    item("Apple", {3, -1, 0});
  });
  const Vec3 home = face->transform().localPosition();
  // The press is level with the face (-3 + 2.5 = -0.5) and to its right, so the turn shows in x.
  press({3, -0.5f});
  moveTo({3.2f, -0.5f});
  EXPECT_GT(face->transform().localPosition().x, home.x) << "it looks to the right, where the apple is";
  release();
  advance(0.1f);
  EXPECT_EQ(face->transform().localPosition(), home);
  auto& picture = face->requireComponent<engine::SpriteRenderer>();
  int blinks = 0;
  bool wasClosed = false;
  for (int i = 0; i < 60 * 3; ++i) {
    frame();
    const bool closed = picture.sprite->name == "characterBlinkSmile";
    // A blink lasts longer than a frame may show, so only the change from open to closed is
    // counted. Over 180 frames, three seconds at 60 a second, a blink about every second gives at
    // least two.
    if (closed && !wasClosed) ++blinks;
    wasClosed = closed;
  }
  EXPECT_GE(blinks, 2);
  EXPECT_EQ(picture.sprite->name, "roomFaceSmile") << "the eyes open again";
  life->FallAsleep();
  // As long a watch as the one that saw two blinks awake, so a sleeper that still blinked would be
  // caught.
  for (int i = 0; i < 60 * 3; ++i) {
    frame();
    ASSERT_NE(picture.sprite->name, "characterBlinkSmile") << "no blinking asleep";
  }
}

}  // namespace
