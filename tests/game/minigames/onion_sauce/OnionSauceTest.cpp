// Onion sauce on the real scene file through the pointer: the bowls' depths, the stirring rules over the
// pan, the frying pictures and the end of the frying.
#include <gtest/gtest.h>

#include <array>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/HeadlessAudioBackend.h"
#include "game/minigames/onion_sauce/OnionSauce.h"
#include "game/minigames/onion_sauce/OnionSauceDrag.h"
#include "game/shell/SettingPopup.h"
#include "tests/game/minigames/onion_sauce/SceneDriver.h"

namespace {

using engine::Vec2;
using game::OnionSauce;
using game::OnionSauceDrag;

constexpr Vec2 kButterBowl{-4.89f, -0.85f};
constexpr Vec2 kOnionBowl{4.92f, 0.27f};
constexpr Vec2 kAbovePan{0.1f, 1.3f};
constexpr Vec2 kGreenButton{1.47f, -3.03f};
constexpr Vec2 kSpoonHint{0.75f, 0.2f};
// A stroke across the pan (pointer points; the spoon follows 0.45 left of and 0.4 below the finger).
constexpr Vec2 kStrokeLeft{0.2f, -0.1f}, kStrokeRight{1.8f, 0.3f};

class OnionSauceTest : public ::testing::Test, public chain2test::SceneDriver {
 protected:
  OnionSauceTest() : SceneDriver("OnionSauce") {}

  OnionSauce& scene() { return *e.world().findComponent<OnionSauce>(); }
  engine::AnimationPlayer& gravy() {
    return scene().MeltingButterLayer->requireComponent<engine::AnimationPlayer>();
  }
  int order(engine::SceneObject& o) { return o.requireComponent<engine::SpriteRenderer>().sortingOrder; }
  /// The bowl's own order, its group child's first child and its single child, as the Part lists them.
  std::array<int, 3> bowlOrders(engine::SceneObject& bowl, int group, int single) {
    return {order(bowl), order(bowl.child(group).child(0)), order(bowl.child(single))};
  }

  /// Plays up to the onion bowl waiting to be carried.
  void readyForTheOnion() {
    pressAndMove(kButterBowl, kAbovePan);
    release(kAbovePan);
    advance(2.2f);
    press(kGreenButton);
    release(kGreenButton);
    advance(2.7f);
    ASSERT_NE(scene().OnionBowl->getComponent<OnionSauceDrag>(), nullptr);
  }
  /// Plays up to the spoon waiting over the pan.
  void readyToStir() {
    readyForTheOnion();
    pressAndMove(kOnionBowl, kAbovePan);
    release(kAbovePan);
    advance(2.6f);
    ASSERT_NE(scene().Spoon->getComponent<OnionSauceDrag>(), nullptr);
  }
};

// The pour zone lies on the pan as drawn: a bowl put down on the pan's picture pours, as one held over it
// does; beside the pan it does not.
TEST_F(OnionSauceTest, ABowlPutOnThePanAsDrawnPours) {
  ASSERT_TRUE(loaded);
  const Vec2 besidePan{-3.2f, -1.2f}, onPan{0.4f, -1.2f};
  pressAndMove(kButterBowl, besidePan);
  EXPECT_NE(scene().ButterBowl->getComponent<OnionSauceDrag>(), nullptr);
  moveTo(onPan);
  frame();
  EXPECT_EQ(scene().ButterBowl->getComponent<OnionSauceDrag>(), nullptr) << "poured on the pan";
  release(onPan);
}

TEST_F(OnionSauceTest, BowlsTakeTheirOwnDepthsWhileCarriedAndBack) {
  ASSERT_TRUE(loaded);
  engine::SceneObject& butter = *scene().ButterBowl;
  pressAndMove(kButterBowl, {-3, -2.5f});
  EXPECT_FALSE(butter.child(0).activeSelf());
  EXPECT_EQ(bowlOrders(butter, 1, 2), (std::array<int, 3>{16, 17, 19}));
  release({-3, -2.5f});
  EXPECT_TRUE(butter.child(0).activeSelf());
  EXPECT_EQ(bowlOrders(butter, 1, 2), (std::array<int, 3>{16, 17, 19}));
  advance(0.3f);  // home again

  readyForTheOnion();
  engine::SceneObject& onion = *scene().OnionBowl;
  pressAndMove(kOnionBowl, {3, -2.5f});
  EXPECT_EQ(bowlOrders(onion, 2, 1), (std::array<int, 3>{19, 20, 21}));
  release({3, -2.5f});
  EXPECT_EQ(bowlOrders(onion, 2, 1), (std::array<int, 3>{12, 13, 14}));
  EXPECT_FLOAT_EQ(onion.transform().position().x, 3) << "it glides home from where it was let go";
  advance(0.3f);
  EXPECT_FLOAT_EQ(onion.transform().position().x, kOnionBowl.x);
}

TEST_F(OnionSauceTest, ASpoonHeldStillOverThePanStopsTheSauceAndItsSound) {
  readyToStir();
  press(kSpoonHint);
  moveTo(kSpoonHint);
  // The first drag frame counts as a step; after it the spoon stands still.
  EXPECT_FLOAT_EQ(scene().Spoon->getComponent<OnionSauceDrag>()->Timer, 0.1f);
  size_t mark = events.size();
  for (int i = 0; i < 30; ++i) moveTo(kSpoonHint);
  EXPECT_FLOAT_EQ(scene().Spoon->getComponent<OnionSauceDrag>()->Timer, 0.1f);
  EXPECT_EQ(scene().TimerCounter, 0);
  EXPECT_FLOAT_EQ(gravy().speed, 0);
  EXPECT_TRUE(gravy().enabled());
  auto ops = soundOps(mark);
  ASSERT_FALSE(ops.empty());
  for (auto& op : ops) EXPECT_EQ(op.first, "MixingSoundPause");
  // Moving again turns the sauce and the sound on.
  mark = events.size();
  moveTo(kSpoonHint + Vec2{0.3f, 0});
  EXPECT_FLOAT_EQ(gravy().speed, 1);
  EXPECT_EQ(gravy().currentClipName(), "Gravy");
  EXPECT_TRUE(played("MixingSoundStart", "MixingSound", mark));
  EXPECT_FALSE(scene().BowlOnionLayer->activeSelf());
  // Let go: the sauce stops, the circle comes back.
  mark = events.size();
  release(kSpoonHint);
  EXPECT_FALSE(gravy().enabled());
  EXPECT_TRUE(played("MixingSoundStop", "", mark));
  EXPECT_TRUE(scene().Circleindication->activeSelf());
}

// The mixing loop lasts 2 s: a spoon kept moving plays it on from one start, it is not started again
// every other frame (the detector's still frames in between do not stop it).
TEST_F(OnionSauceTest, AStirringPlaysTheMixingLoopOnFromOneStart) {
  readyToStir();
  press(kSpoonHint);
  auto& device = dynamic_cast<engine::HeadlessAudioBackend&>(e.audio().backend());
  auto starts = [&] {
    int n = 0;
    for (const auto& r : device.requests()) n += r.op == "play" && r.clip == "MixingSound";
    return n;
  };
  int i = 0;
  for (int f = 0; f < 120; ++f) strokeStep(kStrokeLeft, kStrokeRight, i);
  EXPECT_EQ(starts(), 1);
  EXPECT_FLOAT_EQ(gravy().speed, 1) << "the sauce keeps turning too";
  // Stopped: the loop pauses; moving again carries on.
  for (int f = 0; f < 20; ++f) moveTo(kStrokeLeft);
  EXPECT_FLOAT_EQ(gravy().speed, 0);
  EXPECT_TRUE(played("MixingSoundPause", ""));
  release(kStrokeLeft);
}

TEST_F(OnionSauceTest, StirringFriesThroughBothPicturesAndEndsOneStepAfterTen) {
  readyToStir();
  press(kSpoonHint);
  auto sauceSprite = [&] {
    return scene().MeltingButterLayer->requireComponent<engine::SpriteRenderer>().sprite;
  };
  int i = 0;
  while (scene().TimerCounter < 8 && i < 600) strokeStep(kStrokeLeft, kStrokeRight, i);
  EXPECT_EQ(sauceSprite(), scene().FriedLayer1);
  while (scene().TimerCounter < 9 && i < 600) strokeStep(kStrokeLeft, kStrokeRight, i);
  EXPECT_EQ(sauceSprite(), scene().FriedLayer2);
  while (scene().TimerCounter < 10 && i < 600) strokeStep(kStrokeLeft, kStrokeRight, i);
  // Ten reached: the red button is still dead until one more moving step.
  EXPECT_FALSE(scene().RedButton->requireComponent<engine::Collider>().enabled());
  size_t mark = events.size();
  while (!scene().RedButton->requireComponent<engine::Collider>().enabled() && i < 600)
    strokeStep(kStrokeLeft, kStrokeRight, i);
  EXPECT_NEAR(i, 200, 12) << "a moving step counts on every second frame only";
  EXPECT_TRUE(played("MixingSoundStop", "", mark));
  EXPECT_TRUE(played("FrySoundStart", "FrySound", mark));
  EXPECT_FALSE(gravy().enabled());
  EXPECT_EQ(sauceSprite(), scene().FriedLayer2);
  EXPECT_FALSE(scene().Circleindication->activeSelf());
  frame();
  EXPECT_EQ(scene().Spoon->getComponent<OnionSauceDrag>(), nullptr);
  EXPECT_EQ(scene().Spoon->getComponent<engine::Collider>(), nullptr);
}

TEST_F(OnionSauceTest, TheSettingsPanelFreezesTheStirring) {
  readyToStir();
  press(kSpoonHint);
  int i = 0;
  for (; i < 30;) strokeStep(kStrokeLeft, kStrokeRight, i);
  ASSERT_TRUE(gravy().enabled());
  auto& panel = *e.world().findComponent<game::SettingPopup>();
  panel.settingPanelOpen();
  EXPECT_FLOAT_EQ(e.clock().timeScale(), 0);
  const float held = gravy().time();
  const float timer = scene().Spoon->getComponent<OnionSauceDrag>()->Timer;
  for (int k = 0; k < 30; ++k) strokeStep(kStrokeLeft, kStrokeRight, i);
  EXPECT_FLOAT_EQ(gravy().time(), held);
  EXPECT_FLOAT_EQ(scene().Spoon->getComponent<OnionSauceDrag>()->Timer, timer);
  panel.settingPanelClose();
  for (int k = 0; k < 10; ++k) strokeStep(kStrokeLeft, kStrokeRight, i);
  EXPECT_NE(gravy().time(), held);
  EXPECT_GT(scene().Spoon->getComponent<OnionSauceDrag>()->Timer, timer);
}

}  // namespace
