// Sauce mixing: the zones' open edges, and on the real scene file through the pointer, the beating's
// steps, its pause when the beater is held still, and the sauce the spoon takes scoop by scoop.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/minigames/sauce_mixing/Sauce2.h"
#include "game/minigames/sauce_mixing/Sauce2drag.h"
#include "game/shell/SettingPopup.h"
#include "game/state/GameManager.h"
#include "tests/game/minigames/onion_sauce/SceneDriver.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::Sauce2;
using game::Sauce2drag;

// Covers the sauce scene at two levels: its zone checks as plain functions, and the loaded scene
// driven through the pointer. The beating and spoon tests start from readyToBeat, which pours the
// creams, and the spoon test then beats until TimerCounter reaches 10 before it scoops. A
// Sauce2drag component on a tool is taken as the sign that the tool can be used at that stage.
// Sounds are judged from the events recorded after a mark, so the mark has to be taken just before
// the action being checked.
TEST(Sauce2ZonesTest, EdgesAreOutsideAndOneStepInIsInside) {
  struct Case {
    bool (*zone)(Vec3);
    Vec3 at;
    bool inside;
  };
  // Each outside point of the pour zone breaks one side only, so a failure tells which edge has
  // moved. The edges are pinned to a hundredth: x 3.76 is out, while 3.75 together with y 2.56 is
  // in.
  const Case cases[] = {
      {Sauce2drag::inPourZone, {3.76f, 0.5f, 0}, false},
      {Sauce2drag::inPourZone, {1, 2.57f, 0}, false},
      {Sauce2drag::inPourZone, {-1.53f, 0.5f, 0}, false},
      {Sauce2drag::inPourZone, {1, -1.56f, 0}, false},
      {Sauce2drag::inPourZone, {3.75f, 2.56f, 0}, true},
      {Sauce2drag::inScoopZone, {0.14f, -1, 0}, false},
      {Sauce2drag::inScoopZone, {-2, -0.14f, 0}, true},
      {Sauce2drag::inScoopZone, {-2, -1.7f, 0}, false},
      {Sauce2drag::inBottleZone, {2.63f, 2.7f, 0}, false},
      {Sauce2drag::inBottleZone, {3.7f, 3.61f, 0}, false},
      {Sauce2drag::inBottleZone, {2.64f, 1.78f, 0}, true},
      {Sauce2drag::inBottleZone, {3.7f, 0.5f, 0}, true},  // on the bottle's shoulders as drawn
      {Sauce2drag::inBottleZone, {3.7f, 0.2f, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.zone(c.at), c.inside) << "at (" << c.at.x << ", " << c.at.y << ")";
}

// As a point this lies well within the pour zone: 1.1 is between -1.53 and 3.76, and -1 is between
// -1.56 and 2.57.
constexpr Vec2 kMixingBowl{1.1f, -1.0f};
// The order matters: it is the order of the turns. Bowl 0 pours first, and pressing bowl 1 before
// it counts as out of turn.
constexpr Vec2 kBowls[Sauce2::kCreams] = {
    {-4.92f, -0.94f}, {-3.15f, -2.45f}, {-4.97f, -3.95f}, {4.89f, -3.95f}, {5.34f, -0.97f}};
constexpr Vec2 kBeater{1.25f, 0.9f};
constexpr Vec2 kBeatLeft{0.6f, 1.0f}, kBeatRight{2.6f, 1.3f};

class Sauce2Test : public ::testing::Test, public chain2test::SceneDriver {
 protected:
  Sauce2Test() : SceneDriver("Sauce2") {}

  // Looks the component up on each call and dereferences it at once, so it needs a scene that has
  // loaded.
  Sauce2& scene() { return *e.world().findComponent<Sauce2>(); }
  float opacity(engine::SceneObject& o) { return o.requireComponent<engine::SpriteRenderer>().color.a; }
  // Reads whether the bowl's animation is switched on, not whether the bowl has moved, so it
  // answers at once without comparing frames.
  bool bowlWobbles() { return scene().Bowl->requireComponent<engine::AnimationPlayer>().enabled(); }

  /// Pours the five creams and waits for the beater.
  void readyToBeat() {
    advance(0.6f);
    for (Vec2 bowl : kBowls) {
      pressAndMove(bowl, kMixingBowl);
      release(kMixingBowl);
      // The next bowl is pressed only after this wait, when the pouring of the last one is over
      // and the turn has passed on.
      advance(3.2f);
    }
    // A failed ASSERT leaves only this helper; the calling test runs on and would meet a beater
    // without its component.
    ASSERT_NE(scene().Beater->getComponent<Sauce2drag>(), nullptr);
  }
};

TEST_F(Sauce2Test, BeatingFadesTheCreamsOutAndTheSauceInByStepsAndPausesWhenHeldStill) {
  ASSERT_TRUE(loaded);
  readyToBeat();
  press(kBeater);
  moveTo(kBeater);  // the first frame is a beating step
  // Marked after the first beating step, so whatever sound that step starts is not among the
  // events checked below.
  size_t mark = events.size();
  for (int i = 0; i < 20; ++i) moveTo(kBeater);
  // One step from the first frame and nothing from the twenty that follow: a held beater adds no
  // time unless it moves.
  EXPECT_FLOAT_EQ(scene().Beater->getComponent<Sauce2drag>()->Timer, 0.1f);
  EXPECT_FALSE(bowlWobbles());
  // Allows no sound operation except a pause. An empty list passes as well, so this does not prove
  // that a pause was sent.
  for (auto& op : soundOps(mark)) EXPECT_EQ(op.first, "MixingSoundPause");

  // The sauce's opacity is the last even count divided by ten, and the creams have the rest: count
  // 5 uses 4, which gives 0.4 and 0.6.
  struct Step {
    int count;
    float sauce, creams;
  };
  // Counts 3, 5, 7 and 9 keep the opacities of the even count before them.
  const Step steps[] = {{1, 0, 1},       {2, 0.2f, 0.8f}, {3, 0.2f, 0.8f}, {4, 0.4f, 0.6f}, {5, 0.4f, 0.6f},
                        {6, 0.6f, 0.4f}, {7, 0.6f, 0.4f}, {8, 0.8f, 0.2f}, {9, 0.8f, 0.2f}};
  // strokeStep advances this index itself, and all the loops below share it, so 600 is the limit
  // for the whole beating and not for each count.
  int i = 0;
  for (const Step& s : steps) {
    while (scene().TimerCounter < s.count && i < 600) strokeStep(kBeatLeft, kBeatRight, i);
    // Fails if the strokes ran out before the count was reached, and also if the count jumped past
    // a row of the table.
    ASSERT_EQ(scene().TimerCounter, s.count);
    EXPECT_TRUE(bowlWobbles());
    EXPECT_FLOAT_EQ(opacity(*scene().MixtureInBowl), s.sauce) << "at count " << s.count;
    for (auto& cream : scene().MaterialInBowl)
      EXPECT_FLOAT_EQ(opacity(*cream), s.creams) << "at count " << s.count;
  }
  // Taken at count 9, so the stop sound has to come from the strokes that bring the count to 10.
  mark = events.size();
  while (scene().TimerCounter < 10 && i < 600) strokeStep(kBeatLeft, kBeatRight, i);
  EXPECT_FLOAT_EQ(opacity(*scene().MixtureInBowl), 1);
  EXPECT_TRUE(played("MixingSoundStop", "", mark));
  EXPECT_FALSE(bowlWobbles());
  EXPECT_FALSE(scene().CircleIndication->activeSelf());
  // The component is looked for one frame after the last step, when its removal has taken effect.
  frame();
  EXPECT_EQ(scene().Beater->getComponent<Sauce2drag>(), nullptr);
}

TEST_F(Sauce2Test, AShortBeatKeepsTheCircleHintAfterTheRelease) {
  readyToBeat();
  press(kBeater);
  // The loop has no increment of its own because strokeStep moves the index on; passing a copy
  // would make it endless.
  for (int i = 0; i < 30;) strokeStep(kBeatLeft, kBeatRight, i);
  EXPECT_FALSE(scene().CircleIndication->activeSelf());
  release(kBeater);
  advance(2);
  EXPECT_TRUE(scene().CircleIndication->activeSelf());
  // Held longer than the press's 1.3 s, the circle stays hidden until the release.
  press(kBeater);
  for (int i = 0; i < 100;) strokeStep(kBeatLeft, kBeatRight, i);
  EXPECT_FALSE(scene().CircleIndication->activeSelf());
  release(kBeater);
  EXPECT_TRUE(scene().CircleIndication->activeSelf());
}

TEST_F(Sauce2Test, TheSettingsPanelFreezesTheBeatingBowl) {
  readyToBeat();
  press(kBeater);
  for (int i = 0; i < 30;) strokeStep(kBeatLeft, kBeatRight, i);
  auto& wobble = scene().Bowl->requireComponent<engine::AnimationPlayer>();
  ASSERT_TRUE(wobble.enabled());
  auto& panel = *e.world().findComponent<game::SettingPopup>();
  panel.settingPanelOpen();
  EXPECT_FLOAT_EQ(e.clock().timeScale(), 0);
  // Both values are read after the panel has stopped the clock, so any later difference comes from
  // the strokes made while it is open.
  const float held = wobble.time();
  const float timer = scene().Beater->getComponent<Sauce2drag>()->Timer;
  for (int i = 0; i < 30;) strokeStep(kBeatLeft, kBeatRight, i);
  EXPECT_FLOAT_EQ(wobble.time(), held);
  EXPECT_FLOAT_EQ(scene().Beater->getComponent<Sauce2drag>()->Timer, timer);
  panel.settingPanelClose();
  for (int i = 0; i < 10;) strokeStep(kBeatLeft, kBeatRight, i);
  // Only a difference is asked for, not a larger value, so a clip that has looped back to an
  // earlier time passes too. The Timer below has to grow.
  EXPECT_NE(wobble.time(), held);
  EXPECT_GT(scene().Beater->getComponent<Sauce2drag>()->Timer, timer);
}

TEST_F(Sauce2Test, EachScoopLeavesLessSauceAndTheFourthStartsTheFinale) {
  readyToBeat();
  press(kBeater);
  for (int i = 0; scene().TimerCounter < 10 && i < 600;) strokeStep(kBeatLeft, kBeatRight, i);
  release(kBeater);
  advance(2.2f);
  engine::SceneObject& spoon = *scene().Spoon;
  ASSERT_NE(spoon.getComponent<Sauce2drag>(), nullptr);
  const Vec2 rest{-2.75f, 2.28f}, inBowl{-2, -0.4f}, overBottle{3.7f, 2.7f};
  // The share of the bowl's sauce left after each of the first three scoops, a fifth less each
  // time. The fourth does not go on to 0.2 but empties the bowl.
  const float left[] = {0.8f, 0.6f, 0.4f};
  for (int scoop = 0; scoop < 3; ++scoop) {
    pressAndMove(rest, inBowl);
    EXPECT_FLOAT_EQ(scene().MixtureInBowl->transform().localScale().x, left[scoop]);
    EXPECT_TRUE(spoon.child(0).activeSelf());
    moveAlong(inBowl, overBottle);
    // Checked before the release: reaching the bottle with a full spoon is enough to count the
    // scoop.
    EXPECT_EQ(game::GameManager::Instance(engine::Context::current())->counter, scoop + 1);
    release(overBottle);
    advance(1.4f);
    // Without this component the next press could not pick the spoon up, so the wait above has to
    // cover its way back.
    ASSERT_NE(spoon.getComponent<Sauce2drag>(), nullptr) << "scoop " << scoop;
  }
  pressAndMove(rest, inBowl);
  moveAlong(inBowl, overBottle);
  release(overBottle);
  // The fourth scoop does not raise the counter; the emptied bowl and the hidden arrow mark it as
  // the last.
  EXPECT_EQ(game::GameManager::Instance(engine::Context::current())->counter, 3);
  EXPECT_FLOAT_EQ(scene().MixtureInBowl->transform().localScale().x, 0);
  EXPECT_FALSE(scene().ArrowIndication->activeSelf());
  // Counted from the release, the cap is gone by 1.2 s, YouDidit shows by 3.4 s while the play
  // button is still hidden, and the button is there by 4 s.
  advance(1.2f);
  EXPECT_FALSE(scene().SauceCap->activeSelf());
  advance(2.2f);
  EXPECT_TRUE(scene().YouDidit->activeSelf());
  EXPECT_FALSE(scene().PlayButton->activeSelf());
  advance(0.6f);
  EXPECT_TRUE(scene().PlayButton->activeSelf());
}

}  // namespace

namespace {

// A bowl pressed out of its turn answers: it wiggles about its place and a soft "uh-oh" plays; it does
// not move, and the bowl whose turn it is still pours.
TEST_F(Sauce2Test, ABowlPressedOutOfItsTurnWigglesWithAnUhOh) {
  ASSERT_TRUE(loaded);
  advance(0.6f);
  engine::SceneObject& brown = scene().sideBowl(1);
  const engine::Vec3 home = brown.transform().position();
  size_t mark = events.size();
  press(kBowls[1]);
  frame();
  EXPECT_TRUE(played("PlayEffect", "miniUhOh", mark));
  advance(0.1f);
  EXPECT_GT(std::abs(brown.transform().localEulerAngles().z), 1.0f) << "it wiggles";
  release(kBowls[1]);
  advance(0.6f);
  EXPECT_NEAR(brown.transform().localEulerAngles().z, 0, 0.01f) << "and comes to rest straight";
  // Compared exactly, because the wiggle only turns the bowl; even a small drift from its place
  // would fail.
  EXPECT_EQ(brown.transform().position().x, home.x);
  // The white bowl's turn: no answer for a wrong move.
  mark = events.size();
  pressAndMove(kBowls[0], kMixingBowl);
  EXPECT_FALSE(played("PlayEffect", "miniUhOh", mark));
  release(kMixingBowl);
}

// A cream bowl let go beside the mixing bowl goes home with a sound; only touched, it stays quiet.
TEST_F(Sauce2Test, ABowlLetGoBesideTheMixingBowlGoesHomeWithASound) {
  ASSERT_TRUE(loaded);
  advance(0.6f);
  // As a point this is outside the pour zone by its x alone: -3.5 is left of -1.53, while y 2.5 is
  // still under 2.57.
  const Vec2 beside{-3.5f, 2.5f};
  size_t mark = events.size();
  pressAndMove(kBowls[0], beside);
  release(beside);
  EXPECT_TRUE(played("PlayEffect", "miniGlideBack", mark));
  // A new mark, so the glide sound of the first try cannot be taken for one made by the mere
  // touch.
  mark = events.size();
  press(kBowls[0]);
  release(kBowls[0]);
  EXPECT_FALSE(played("PlayEffect", "miniGlideBack", mark));
}

}  // namespace
