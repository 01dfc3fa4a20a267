// Meatball making on the real scene file: pointer input in, scene state and the sound trace out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/GameTypes.h"
#include "game/minigames/meatball_making/MeatballDrag.h"
#include "game/minigames/meatball_making/MeatballMaking.h"
#include "game/services/MobAdsNetwork.h"
#include "game/shell/BgSoundController.h"
#include "game/shell/LoadingMenuScene.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"
#include "support/GameState.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::MeatballDrag;
using game::MeatballMaking;

// newGame runs before the config is returned, so it is done by the time the fixture's engine
// member is built from that config. The fixed seed gives each run the same one.
engine::EngineConfig freshConfig() {
  testsupport::newGame();
  return {.contentDir = std::string(KITCHEN_TEST_DATA) + "/../../content", .seed = 1};
}

// The middle of the tray area that TheTrayAreaIsOpenAtItsEdges probes: x halfway between -5.57 and
// 0.99, y halfway between -3.5 and -0.82. A drop here is as far from the edges as it can be.
constexpr Vec2 kTray{-2.29f, -2.16f};

// Drives the scene by queuing pointer events at world points and stepping frames of 1/60 s; a
// queued event takes effect when a later frame runs. Results are read from the scene's fields and
// from `events`, which collects the trace for the whole test and is not cleared, so sound counts
// are totals since the start.
class MeatballMakingTest : public ::testing::Test {
 protected:
  engine::Engine e{freshConfig()};
  std::vector<nlohmann::json> events;

  // The screen size is set before a test converts world points, because screen() goes through this
  // camera. Listening starts here so that the trace of the scene load is recorded too.
  MeatballMakingTest() {
    e.camera().setScreenSize(1920, 1080);
    e.trace().addListener([this](const nlohmann::json& ev) { events.push_back(ev); });
  }
  void SetUp() override { loadScene(); }
  // Kept apart from SetUp so a test can start over with a fresh scene in the same engine. Recorded
  // events survive the reload.
  void loadScene() {
    ASSERT_TRUE(e.scenes().loadBuildList());
    ASSERT_TRUE(e.scenes().loadNow("MeatballMaking"));
    frame();
    ASSERT_NE(game(), nullptr);
  }

  // Looked up on each call, since loadScene may have replaced the component; a pointer kept across
  // a reload would be stale.
  MeatballMaking* game() { return e.world().findComponent<MeatballMaking>(); }
  engine::SceneObject& meatball() { return *game()->meatball.get(); }
  Vec2 screen(Vec2 world) { return e.camera().worldToScreen(world); }
  Vec2 bowlCentre() { return game()->BowlCopy2->transform().position().xy(); }
  Vec2 meatballAt() { return meatball().transform().position().xy(); }

  void frame() { e.frame(1.0f / 60); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Rounds to the nearest whole frame: 1.85 s gives 111 frames. Without the added half, a product
  // a hair below a whole number would lose a frame.
  void advance(float seconds) { frames(static_cast<int>(seconds * 60 + 0.5f)); }

  /// Presses the bowl, holds for `seconds`, lets go (one frame for the release to land).
  void hold(float seconds) {
    // The press gets no frame of its own: the first frame of the hold takes it in.
    e.input().pushDown(0, screen(bowlCentre()));
    advance(seconds);
    e.input().pushUp(0, screen(bowlCentre()));
    frame();
  }
  /// Drags from the meatball to `to` in `steps` frames, then lets go.
  void dragMeatball(Vec2 to, int steps = 20) {
    // Read before the press, because the meatball follows the pointer once it is held and the path
    // must start from a fixed point.
    Vec2 from = meatballAt();
    e.input().pushDown(0, screen(from));
    frame();
    for (int i = 1; i <= steps; ++i) {
      Vec2 p = from + (to - from) * (static_cast<float>(i) / steps);
      e.input().pushMove(0, screen(p));
      frame();
    }
    e.input().pushUp(0, screen(to));
    frame();
  }
  void makeAndPlace() {
    // Two seconds at 0.5 per second is a size of about 1.0, the middle of the window (0.9, 1.1),
    // so a frame more or less does not matter.
    hold(2.0f);
    dragMeatball(kTray);
  }

  // Events without a clip count as an empty one. The "ev" key is read without a default, so an
  // event has to carry it.
  int played(const std::string& clip) const {
    int n = 0;
    for (auto& ev : events)
      if (ev["ev"] == "sound" && ev.value("clip", "") == clip) ++n;
    return n;
  }
  bool logged(const std::string& part) const {
    for (auto& ev : events)
      if (ev["ev"] == "log" && ev["text"].get<std::string>().find(part) != std::string::npos) return true;
    return false;
  }
  engine::Color ringColour() { return game()->WhiteCircle->getComponent<engine::SpriteRenderer>()->color; }
};

TEST_F(MeatballMakingTest, OnlyAReleaseInsideTheSizeWindowMakesTheMeatballDraggable) {
  struct Case {
    float seconds;
    bool draggable;
  };
  // Growth is 0.5 per second, so the window (0.9, 1.1) is held between 1.8 s and 2.2 s.
  for (Case c :
       {Case{1.0f, false}, Case{1.7f, false}, Case{1.85f, true}, Case{2.0f, true}, Case{2.15f, true}}) {
    SCOPED_TRACE(c.seconds);
    loadScene();  // a fresh scene for each case
    e.input().pushDown(0, screen(bowlCentre()));
    advance(c.seconds);
    EXPECT_TRUE(game()->scaling);
    // The ring is green while the finger is still down, exactly for those holds whose release will
    // count. For example 1.7 s reaches 0.85 and is not green, while 1.85 s reaches 0.925 and is.
    EXPECT_EQ(ringColour() == (engine::Color{0, 1, 0, 1}), c.draggable);
    e.input().pushUp(0, screen(bowlCentre()));
    frame();
    EXPECT_EQ(meatball().getComponent<MeatballDrag>() != nullptr, c.draggable);
    EXPECT_EQ(game()->ArrowIndication->activeSelf(), c.draggable);
    // After a release that is too early the bowl takes presses again at once; after a good one it
    // stays closed while the meatball waits to be dragged.
    EXPECT_EQ(game()->decisionDone, !c.draggable);
    EXPECT_EQ(played("FalseBurgerCut"), 0);
  }
}

// The sizes run about 0.5 after the hold, 0.3 after the shrinking, 0.5 after the second hold. The
// tolerances cover the frame that takes in a release.
TEST_F(MeatballMakingTest, AnEarlyReleaseShrinksAwayAndANewPressGrowsFromWhatIsLeft) {
  EXPECT_TRUE(game()->CircleIndication->activeSelf());
  hold(1.0f);
  EXPECT_TRUE(game()->CircleIndication->activeSelf());
  float left = game()->scaleValue;
  ASSERT_GT(left, 0.3f);
  advance(0.2f);  // shrinks at 1 per second
  EXPECT_NEAR(game()->scaleValue, left - 0.2f, 0.02f);
  float before = game()->scaleValue;
  hold(0.4f);  // grows 0.2 from where it was
  EXPECT_NEAR(game()->scaleValue, before + 0.2f, 0.03f);
  advance(1.0f);
  // A full second of shrinking would carry 0.5 down to -0.5, so the exact zero shows that the
  // value stops there.
  EXPECT_EQ(game()->scaleValue, 0);
  EXPECT_GE(meatball().transform().localScale().x, 0) << "the meatball never turns inside out";
}

TEST_F(MeatballMakingTest, HoldingTooLongFailsOnceShakesTheBowlAndBlocksPressesUntilTheReset) {
  e.input().pushDown(0, screen(bowlCentre()));
  // The size passes 1.1 at about 2.2 s, so the failure comes during the hold and needs no release.
  advance(2.3f);
  EXPECT_EQ(played("FalseBurgerCut"), 1);
  EXPECT_EQ(ringColour(), (engine::Color{1, 0, 0, 1}));
  auto& shake = game()->Bowl->requireComponent<engine::AnimationPlayer>();
  EXPECT_EQ(shake.currentClipName(), "BowlShakeAnim");
  EXPECT_FALSE(game()->decisionDone);
  advance(0.3f);  // still held: no second failure
  EXPECT_EQ(played("FalseBurgerCut"), 1);
  e.input().pushUp(0, screen(bowlCentre()));
  frame();
  // A new press inside the reset is ignored.
  int picks = played("ItemPick");
  e.input().pushDown(0, screen(bowlCentre()));
  frame();
  EXPECT_EQ(played("ItemPick"), picks);
  e.input().pushUp(0, screen(bowlCentre()));
  frame();
  advance(0.3f);
  EXPECT_TRUE(game()->decisionDone);
  EXPECT_EQ(game()->scaleValue, 0);
  EXPECT_EQ(meatball().transform().localScale().x, 0);
  EXPECT_EQ(ringColour(), engine::Color::white());
  EXPECT_TRUE(shake.currentClipName().empty());
  hold(2.0f);  // and the next try works
  EXPECT_NE(meatball().getComponent<MeatballDrag>(), nullptr);
}

TEST_F(MeatballMakingTest, ADropBesideTheTrayReturnsTheMeatballStillDraggable) {
  hold(2.0f);
  frame();
  Vec2 home = meatballAt();
  int order = meatball().getComponent<engine::SpriteRenderer>()->sortingOrder;
  e.input().pushDown(0, screen(home));
  frame();
  EXPECT_EQ(meatball().getComponent<engine::SpriteRenderer>()->sortingOrder, MeatballDrag::kHeldSortingOrder);
  EXPECT_FALSE(game()->WhiteCircle->activeSelf());
  EXPECT_FALSE(game()->ArrowIndication->activeSelf());
  EXPECT_EQ(played("ItemPick"), 2);  // the press on the bowl, then the pick-up
  e.input().pushMove(0, screen({-6.5f, 3}));
  frame();
  EXPECT_NEAR(meatballAt().x, -6.5f, 0.01f);
  e.input().pushUp(0, screen({-6.5f, 3}));
  frame();
  // The wide tolerance allows for the glide having begun within the release frame.
  EXPECT_NEAR(meatballAt().x, -6.5f, 0.5f) << "it glides home from where it was let go";
  EXPECT_EQ(played("miniGlideBack"), 1);
  advance(0.3f);
  EXPECT_NEAR(meatballAt().x, home.x, 1e-4f);
  EXPECT_NEAR(meatballAt().y, home.y, 1e-4f);
  EXPECT_EQ(meatball().getComponent<engine::SpriteRenderer>()->sortingOrder, order);
  EXPECT_TRUE(game()->WhiteCircle->activeSelf());
  EXPECT_TRUE(game()->ArrowIndication->activeSelf());
  // The counter starts at 1 and moves on with a placement, so a missed drop leaves it alone.
  EXPECT_EQ(game()->MeatballCounter, 1);
  EXPECT_NE(meatball().getComponent<MeatballDrag>(), nullptr);
}

TEST_F(MeatballMakingTest, TheTrayAreaIsOpenAtItsEdges) {
  EXPECT_TRUE(MeatballDrag::inTrayArea({-2.29f, -2.16f, 0}));
  EXPECT_FALSE(MeatballDrag::inTrayArea({0.99f, -2, 0}));
  EXPECT_FALSE(MeatballDrag::inTrayArea({-5.57f, -2, 0}));
  EXPECT_FALSE(MeatballDrag::inTrayArea({0, -0.82f, 0}));
  EXPECT_FALSE(MeatballDrag::inTrayArea({0, -3.5f, 0}));
  EXPECT_TRUE(MeatballDrag::inTrayArea({0.98f, -3.49f, 0}));
}

TEST_F(MeatballMakingTest, EachMeatballOnTheTrayTakesTheNextSpotAndOneColliderLess) {
  // Taken before the placement, so the check does not depend on how many colliders the scene file
  // gives.
  size_t colliders = meatball().getComponents<engine::BoxCollider>().size();
  makeAndPlace();
  EXPECT_EQ(played("ItemDrop"), 1);
  EXPECT_EQ(game()->MeatballCounter, 2);
  EXPECT_TRUE(game()->decisionDone);
  EXPECT_EQ(meatball().getComponent<MeatballDrag>(), nullptr);
  EXPECT_EQ(meatball().getComponents<engine::BoxCollider>().size(), colliders - 1);
  EXPECT_EQ(meatball().transform().localScale().x, 0);
  EXPECT_NEAR(meatball().transform().localPosition().y, 0.49f, 1e-5f);
  // The counter is one ahead of the index: the meatball placed at counter 1 shows spot 0. The spot
  // is an object of its own, while the dragged meatball shrinks to zero and goes back to the bowl
  // for the next round.
  auto& spot = *game()->TrayMeatballs[0].get();
  EXPECT_TRUE(spot.activeSelf());
  EXPECT_FALSE(game()->TrayMeatballs[1]->activeSelf());
  advance(0.9f);
  EXPECT_NEAR(spot.transform().localScale().x, 0.768f, 1e-4f);
  EXPECT_TRUE(game()->CircleIndication->activeSelf());
  makeAndPlace();
  EXPECT_TRUE(game()->TrayMeatballs[1]->activeSelf());
  EXPECT_EQ(game()->MeatballCounter, 3);
}

TEST_F(MeatballMakingTest, TheFourthMeatballEndsTheGameAndThePlayButtonHandsOverToTheSelection) {
  for (int i = 0; i < 4; ++i) makeAndPlace();
  // Four placements take the counter from 1 to 5, past the last spot.
  EXPECT_EQ(game()->MeatballCounter, 5);
  EXPECT_FALSE(game()->CircleIndication->activeSelf());
  // No fifth meatball, not even on the bowl as it slides away.
  e.input().pushDown(0, screen(bowlCentre()));
  frame();
  EXPECT_FALSE(game()->scaling);
  e.input().pushUp(0, screen(bowlCentre()));
  frame();
  EXPECT_FALSE(game()->CircleIndication->activeSelf());
  advance(1.6f);
  EXPECT_NEAR(game()->Bowl->transform().position().x, 18, 1e-3f);
  EXPECT_NEAR(game()->Tray->transform().position().x, 0.04f, 1e-3f);
  EXPECT_NEAR(game()->YouDidIt->child(0).transform().localScale().x, 0.9f, 1e-3f);
  EXPECT_EQ(played("WoringComplete"), 1);
  ASSERT_TRUE(game()->PlayButton->activeSelf());

  game()->PlayButtonFunction();
  EXPECT_EQ(played("buttonClick"), 1);
  EXPECT_EQ(game::GameManager::Instance(engine::Context::current())->SelectedLevel, 2);
  // The scene changes between 0.25 s and 0.35 s after the button's function is called. It goes
  // through the loading scene, which holds the name of the selection as its target.
  advance(0.25f);
  EXPECT_EQ(e.scenes().currentName(), "MeatballMaking");
  advance(0.1f);
  EXPECT_EQ(game::LoadingMenuScene::sceneName(engine::Context::current()), "SelectionScene");
  EXPECT_EQ(e.scenes().currentName(), "LoadingMenu");
}

TEST_F(MeatballMakingTest, TheInputLockAndDragOffKeepEverythingStill) {
  game::GameManager::Instance(engine::Context::current())->ForUI = true;
  hold(2.0f);
  EXPECT_EQ(game()->scaleValue, 0);
  EXPECT_EQ(played("ItemPick"), 0);
  game::GameManager::Instance(engine::Context::current())->ForUI = false;
  hold(2.0f);
  auto* drag = meatball().getComponent<MeatballDrag>();
  ASSERT_NE(drag, nullptr);
  frame();
  // Can be set no earlier, because the drag component is added by the good release.
  drag->dragOff = true;
  Vec2 home = meatballAt();
  dragMeatball(kTray);
  EXPECT_EQ(meatballAt().x, home.x);
  // The one pick-up sound is from the press on the bowl; the blocked drag adds none.
  EXPECT_EQ(played("ItemPick"), 1);
  EXPECT_EQ(game()->MeatballCounter, 1);
}

TEST_F(MeatballMakingTest, AMissingTraySpotEndsOnlyThePlacementWithALogLine) {
  // Emptied before the meatball is made, so making it works as usual and the lookup of spot 0
  // fails at the drop. The counter stays at 1, and the frames at the end show that the engine runs
  // on.
  game()->TrayMeatballs.clear();
  makeAndPlace();
  EXPECT_TRUE(logged("TrayMeatballs"));
  EXPECT_EQ(game()->MeatballCounter, 1);
  EXPECT_TRUE(game()->decisionDone);  // the meatball is back in the bowl for another go
  frames(5);
}

}  // namespace
