// Lettuce washing played on the real scene file through the pointer: the washing rules of the bowl,
// the pour, and the sorting of the leaves by their drop areas.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/minigames/lettuce_washing/WashingDrag.h"
#include "game/minigames/lettuce_washing/WashingLettuce.h"
#include "game/shell/ShellTestSupport.h"
#include "game/state/GameManager.h"

namespace {

using engine::Vec2;
using game::GameManager;
using game::WashingDrag;
using game::WashingLettuce;

constexpr Vec2 kShakeRight{2.2f, -1.53f};
constexpr Vec2 kShakeLeft{-2.0f, -1.53f};
constexpr Vec2 kOverTray{4.3f, -0.8f};
constexpr Vec2 kOverDustbin{-5.2f, -3.1f};

class WashingLettuceTest : public ::testing::Test {
 protected:
  engine::Engine e{shelltest::freshConfig()};
  std::vector<nlohmann::json> events;

  WashingLettuceTest() {
    // "Drag in" / "Drag out" are written on every drag frame; the trace still gets them.
    engine::setLogToStderr(false);
    e.trace().addListener([this](const nlohmann::json& ev) { events.push_back(ev); });
    EXPECT_TRUE(e.scenes().loadFile(shelltest::contentDir() + "/scenes/WashingLatus.json", "WashingLatus"));
  }

  ~WashingLettuceTest() override { engine::setLogToStderr(true); }

  void frame() { e.frame(1.0f / 60); }
  void advance(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) frame();
  }
  WashingLettuce& scene() { return *e.world().findComponent<WashingLettuce>(); }
  engine::SceneObject& bowl() { return *scene().Bowl; }
  engine::SceneObject& leaf(int i) { return *scene().LettuceLeaf.at(i); }
  float stainOpacity() { return scene().Stain->requireComponent<engine::SpriteRenderer>().color.a; }

  Vec2 screen(Vec2 world) { return e.camera().worldToScreen(world); }
  Vec2 at(engine::SceneObject& o) { return {o.transform().position().x, o.transform().position().y}; }
  void press(Vec2 world) {
    e.input().pushDown(0, screen(world));
    frame();
  }
  void moveTo(Vec2 world) {
    e.input().pushMove(0, screen(world));
    frame();
  }
  void release(Vec2 world) {
    e.input().pushUp(0, screen(world));
    frame();
  }
  /// Down on `from`, a straight move to `to` over `frames` frames, then up there.
  void dragTo(Vec2 from, Vec2 to, int frames = 20) {
    press(from);
    for (int i = 1; i <= frames; ++i) moveTo(from + (to - from) * (static_cast<float>(i) / frames));
    release(to);
  }
  /// One frame of the bowl sweeping right and left, 0.2 units a frame, as a shaking child does.
  void shakeStep(int& i) {
    const int sweep = 21;  // frames from one side to the other
    int phase = i++ % (2 * sweep);
    float t = static_cast<float>(phase < sweep ? phase : 2 * sweep - phase) / sweep;
    moveTo(kShakeLeft + (kShakeRight - kShakeLeft) * t);
  }

  std::vector<std::pair<std::string, std::string>> soundOps(size_t from = 0) const {
    std::vector<std::pair<std::string, std::string>> out;
    for (size_t i = from; i < events.size(); ++i)
      if (events[i]["ev"] == "sound")
        out.emplace_back(events[i]["op"], events[i]["clip"].is_string() ? events[i]["clip"] : "");
    return out;
  }
  bool played(const std::string& op, const std::string& clip, size_t from = 0) const {
    for (auto& s : soundOps(from))
      if (s.first == op && s.second == clip) return true;
    return false;
  }

  /// Plays up to the moment the bowl can be shaken.
  void fillTheBowl() {
    advance(0.7f);
    press(at(*scene().Tap));
    release(at(*scene().Tap));
    advance(2.3f);
    ASSERT_NE(bowl().getComponent<WashingDrag>(), nullptr);
  }
  /// Holds the bowl and shakes it until the washing is done (or a limit); returns the frames it took.
  int washTheBowl() {
    press(at(bowl()));
    int i = 0;
    while (!scene().BowlClick && i < 600) shakeStep(i);
    release(kShakeLeft);
    return i;
  }
  /// Plays up to the leaves being sortable.
  void readyToSort() {
    fillTheBowl();
    washTheBowl();
    press(at(bowl()));
    release(at(bowl()));
    advance(6.2f);
    ASSERT_NE(leaf(0).getComponent<WashingDrag>(), nullptr);
  }
};

TEST_F(WashingLettuceTest, HoldingTheBowlStillWashesNothingAndPausesTheShakeSound) {
  fillTheBowl();
  press(at(bowl()));
  moveTo(at(bowl()));  // the first drag frame runs the shaking step once
  size_t mark = events.size();
  for (int i = 0; i < 30; ++i) moveTo(at(bowl()));
  EXPECT_EQ(scene().BowlCounter, 0);
  EXPECT_FLOAT_EQ(bowl().getComponent<WashingDrag>()->BowlTimer, 0.1f);
  auto ops = soundOps(mark);
  ASSERT_FALSE(ops.empty());
  for (auto& op : ops) EXPECT_EQ(op.first, "BowlShakePause");
  mark = events.size();
  release(at(bowl()));
  EXPECT_TRUE(played("FrySoundStop", "", mark));
  EXPECT_TRUE(scene().BowlDragIndication->activeSelf());
  EXPECT_FALSE(scene().BowlClick);
}

TEST_F(WashingLettuceTest, ShakingStepsTheStainThroughItsOpacitiesAndWashesInAboutTwoHundredFrames) {
  fillTheBowl();
  press(at(bowl()));
  // opacity seen at each counter value; counts 4, 7 and 9 keep the one before.
  const std::vector<std::pair<int, float>> expected = {{0, 0},    {1, 0},    {2, 0},    {3, 0.3f}, {4, 0.3f},
                                                       {5, 0.5f}, {6, 0.6f}, {7, 0.6f}, {8, 0.8f}, {9, 0.8f}};
  int i = 0;
  std::set<std::string> clips;
  auto shake = [&] {
    shakeStep(i);
    clips.insert(bowl().requireComponent<engine::AnimationPlayer>().currentClipName());
  };
  for (auto [count, opacity] : expected) {
    while (scene().BowlCounter < count && i < 600) shake();
    ASSERT_EQ(scene().BowlCounter, count);
    EXPECT_FLOAT_EQ(stainOpacity(), opacity) << "at count " << count;
  }
  while (!scene().BowlClick && i < 600) shake();
  EXPECT_TRUE(played("BowlShakeSart", "BowlShake"));
  EXPECT_TRUE(clips.contains("BowlItemRightMovingAnim"));
  EXPECT_TRUE(clips.contains("BowlItemLeftMovingAnim"));
  EXPECT_EQ(scene().BowlCounter, 10);
  EXPECT_FLOAT_EQ(stainOpacity(), 1);
  EXPECT_NEAR(i, 200, 12) << "a moving step counts on every second frame only";
  EXPECT_TRUE(played("BowlShakeStop", ""));
  // The washed bowl is put back under the tap and waits for a tap.
  frame();
  EXPECT_EQ(bowl().getComponent<WashingDrag>(), nullptr);
  EXPECT_FLOAT_EQ(at(bowl()).x, 0);
  EXPECT_FLOAT_EQ(at(bowl()).y, -1.53f);
  EXPECT_TRUE(scene().WaterDraIndication->activeSelf());
}

TEST_F(WashingLettuceTest, TheBowlStopsAtTheEdgesOfTheSink) {
  fillTheBowl();
  press(at(bowl()));
  for (Vec2 far : {Vec2{40, 3}, Vec2{-40, -5}}) {
    for (int i = 0; i < 10; ++i) moveTo(far);
    EXPECT_FLOAT_EQ(at(bowl()).x, far.x > 0 ? WashingDrag::kBowlMaxX : WashingDrag::kBowlMinX);
    EXPECT_FLOAT_EQ(at(bowl()).y, WashingDrag::kBowlY);
  }
  release(kShakeLeft);
  advance(0.3f);  // it glides home from where it was let go
  EXPECT_FLOAT_EQ(at(bowl()).x, 0);
}

TEST_F(WashingLettuceTest, TappingTheBowlPoursOnlyOnceTheWashingIsDone) {
  fillTheBowl();
  size_t mark = events.size();
  press(at(bowl()));
  release(at(bowl()));
  EXPECT_TRUE(played("PlayEffect", "ItemPick", mark));
  EXPECT_NE(bowl().getComponent<engine::Collider>(), nullptr);
  EXPECT_FALSE(scene().isInvoking("LattusDrag"));
  EXPECT_TRUE(scene().WaterInBowlLayer->child(0).activeSelf());

  washTheBowl();
  press(at(bowl()));
  release(at(bowl()));
  EXPECT_FALSE(scene().BowlClick);
  EXPECT_EQ(bowl().getComponent<engine::Collider>(), nullptr);
  EXPECT_TRUE(scene().isInvoking("LattusDrag"));
  EXPECT_FALSE(scene().WaterInBowlLayer->child(0).activeSelf());
  EXPECT_EQ(scene().WaterInBowlLayer->requireComponent<engine::SpriteRenderer>().sprite,
            scene().StainWaterLayer);
  mark = events.size();
  press(at(bowl()));  // nothing left to tap: the press reaches no collider of the bowl
  release(at(bowl()));
  EXPECT_FALSE(played("PlayEffect", "ItemPick", mark));
}

TEST_F(WashingLettuceTest, ALeafDroppedOnTheWrongSideComesBackAndChangesNothing) {
  readyToSort();
  struct Case {
    int leaf;
    Vec2 wrongSide, rightSide;
  };
  for (Case c : {Case{0, kOverDustbin, kOverTray}, Case{1, kOverTray, kOverDustbin}}) {
    engine::SceneObject& l = leaf(c.leaf);
    const bool tray = GameManager::Instance(engine::Context::current())->TrayController,
               dustbin = GameManager::Instance(engine::Context::current())->DustbinController;
    const Vec2 home = at(l);
    const int order = l.requireComponent<engine::SpriteRenderer>().sortingOrder;
    const size_t mark = events.size();
    dragTo(home, c.wrongSide);
    // A wrong choice, not a miss: an "uh-oh", then home, where it shakes its head and stands still again.
    EXPECT_TRUE(played("PlayEffect", "miniUhOh", mark));
    EXPECT_FALSE(played("PlayEffect", "miniGlideBack", mark));
    advance(0.3f);
    EXPECT_NE(l.transform().localEulerAngles().z, 0) << "shaking its head";
    advance(0.4f);
    EXPECT_FLOAT_EQ(l.transform().localEulerAngles().z, 0);
    EXPECT_TRUE(l.activeSelf()) << l.name();
    EXPECT_FLOAT_EQ(at(l).x, home.x);
    EXPECT_FLOAT_EQ(at(l).y, home.y);
    EXPECT_EQ(l.requireComponent<engine::SpriteRenderer>().sortingOrder, order);
    EXPECT_EQ(GameManager::Instance(engine::Context::current())->TrayController, tray);
    EXPECT_EQ(GameManager::Instance(engine::Context::current())->DustbinController, dustbin);
    // Still its turn: the hand and the arrow to its own place come back.
    EXPECT_TRUE(scene().ArrowIndication->activeSelf());
    EXPECT_TRUE(scene().Indication->activeSelf());
    dragTo(home, c.rightSide);
    advance(0.6f);
    EXPECT_FALSE(l.activeSelf()) << l.name();
  }
  EXPECT_TRUE(scene().Tray->child(0).activeSelf());
  EXPECT_FALSE(scene().Tray->child(1).activeSelf());
  EXPECT_NE(leaf(2).getComponent<WashingDrag>(), nullptr) << "the turn passes on once the bad leaf is in";
  EXPECT_TRUE(GameManager::Instance(engine::Context::current())->TrayController);
  EXPECT_FALSE(GameManager::Instance(engine::Context::current())->DustbinController);
}

// A leaf let go beside its place travels home over the bowl's front wall, not behind it, and takes its own
// depth again once home; caught again on the way and let go, it still ends at its own depth.
TEST_F(WashingLettuceTest, ALeafGlidingHomeStaysInFrontOfTheBowlUntilItIsHome) {
  readyToSort();
  engine::SceneObject& l = leaf(0);
  auto order = [&] { return l.requireComponent<engine::SpriteRenderer>().sortingOrder; };
  const int own = order(), bowlFront = bowl().requireComponent<engine::SpriteRenderer>().sortingOrder;
  const Vec2 home = at(l), beside{home.x + 2.5f, home.y + 2.2f};
  dragTo(home, beside);
  for (int i = 0; i < 6; ++i) {
    advance(1.0f / 60);
    EXPECT_GT(order(), bowlFront) << "frame " << i << " of the glide";
  }
  advance(0.5f);
  EXPECT_FLOAT_EQ(at(l).x, home.x);
  EXPECT_EQ(order(), own);

  dragTo(home, beside);
  advance(3.0f / 60);
  const Vec2 onTheWay = at(l);
  press(onTheWay);
  release(onTheWay);
  advance(0.5f);
  EXPECT_FLOAT_EQ(at(l).x, home.x);
  EXPECT_EQ(order(), own);
}

TEST_F(WashingLettuceTest, ThePlayButtonWaitsForAllFiveLeavesAndThenLeadsToMeatballMaking) {
  readyToSort();
  const Vec2 targets[] = {kOverTray, kOverDustbin, kOverTray, kOverDustbin};
  for (int i = 0; i < 4; ++i) {
    dragTo(at(leaf(i)), targets[i]);
    advance(0.6f);
  }
  scene().RemoveDustbinAndTray();  // a leaf is still in the bowl
  advance(2);
  EXPECT_FALSE(scene().PlayButton->activeSelf());

  dragTo(at(leaf(4)), kOverTray);
  advance(0.9f);
  EXPECT_FALSE(scene().PlayButton->activeSelf()) << "the bowl and the dustbin slide away first";
  advance(0.6f);
  EXPECT_TRUE(scene().PlayButton->activeSelf());
  EXPECT_TRUE(played("PlayEffect", "WoringComplete"));
  EXPECT_FLOAT_EQ(at(*scene().Tray).x, 0);

  scene().PlaybuttonFunction();
  EXPECT_TRUE(played("PlayEffect", "buttonClick"));
  advance(0.4f);
  EXPECT_EQ(game::LoadingMenuScene::sceneName(engine::Context::current()), "MeatballMaking");
}

}  // namespace
