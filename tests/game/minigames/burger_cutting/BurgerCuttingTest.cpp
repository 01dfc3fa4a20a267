// Burger cutting, played on the real scene file: the knife, the launches, the cuts and the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/minigames/burger_cutting/BurgerCutting.h"
#include "game/minigames/burger_cutting/BurgerCuttingCollider.h"
#include "game/minigames/burger_cutting/BurgerCuttingDrag.h"
#include "game/services/MobAdsNetwork.h"
#include "game/shell/BgSoundController.h"
#include "game/shell/LoadingMenuScene.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"
#include "support/GameState.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using game::BurgerCutting;
using game::BurgerCuttingCollider;
using game::BurgerCuttingDrag;

// Plays burger cutting on its scene file at a fixed 60 frames a second. Strokes of the knife go in
// as pointer events, while tests that care only for the result of a cut call the blade's trigger
// handler directly. Sounds, vibrations and log lines are read from a list of trace events that
// SetUp starts filling before the scene loads. Every test waits for knifeReady before it uses the
// knife or cuts, because the knife cannot be dragged until it has slid in. The cut counter starts
// at 1, so nine good cuts bring it to the goal of 10, and it reads 101 once the ending has run.
constexpr Vec3 kKnifeRest{3.72f, -2.63f, 0};
constexpr Vec3 kFirstBurgerSpot{-0.69f, 1.485369f, 0};
constexpr Vec2 kBladeOffset{1.70f, -0.06f};  // the blade's place on the knife, as the scene sets it

// The engine member is built from this result, so newGame() runs before the engine exists; in
// SetUp it would come too late for anything the engine reads while it is constructed. The fixed
// seed keeps random choices the same from run to run.
engine::EngineConfig freshConfig() {
  testsupport::newGame();
  return {.contentDir = std::string(KITCHEN_TEST_DATA) + "/../../content", .seed = 1};
}

class BurgerCuttingTest : public ::testing::Test {
 protected:
  engine::Engine e{freshConfig()};
  std::vector<nlohmann::json> events;
  BurgerCutting* game = nullptr;

  void SetUp() override {
    // Registered before any loading, so that events from the scene's own start are in the list
    // too.
    e.trace().addListener([this](const nlohmann::json& ev) { events.push_back(ev); });
    ASSERT_TRUE(e.scenes().loadBuildList());
    ASSERT_TRUE(e.scenes().loadFile(e.config().contentDir / "scenes" / "BugerCutting.json", "BugerCutting"));
    game = e.world().findComponent<BurgerCutting>();
    ASSERT_NE(game, nullptr);
  }

  void frame() { e.frame(1.0f / 60); }
  void advance(float seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.7 s is 42 frames even if the product comes out a
    // hair under 42.
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) frame();
  }
  /// Frames until `done` holds; false after `limit` seconds.
  template <class F>
  bool runUntil(F&& done, float limit) {
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      if (done()) return true;
      frame();
    }
    // One more look after the last frame, so a condition that comes true on that very frame still
    // counts.
    return done();
  }

  SceneObject& knife() { return *game->Knife; }
  SceneObject& blade() { return *game->Blade; }
  void knifeReady() {
    // The drag component is added when the slide ends, so its presence is the sign that the knife
    // can be used.
    ASSERT_TRUE(runUntil([&] { return knife().getComponent<BurgerCuttingDrag>() != nullptr; }, 2));
    frame();  // the handle takes its start position
  }
  void firstBurgerArrived() {
    // The hand appears when the first burger has reached its spot, which makes it the signal for
    // the arrival.
    ASSERT_TRUE(runUntil([&] { return game->Pointer->activeSelf(); }, 3));
  }

  Vec2 screen(Vec2 world) { return e.camera().worldToScreen(world); }
  /// The pointer goes down on the knife's picture (the centre of its collider).
  Vec2 pressKnife() {
    Vec3 p = knife().transform().position();
    Vec2 at{p.x + 1.152f, p.y};
    e.input().pushDown(0, screen(at));
    frame();
    // Strokes need this point to know how far from the knife's own position it is being held.
    return at;
  }
  void movePointer(Vec2 world) {
    e.input().pushMove(0, screen(world));
    frame();
  }
  void release(Vec2 world) {
    e.input().pushUp(0, screen(world));
    frame();
  }
  /// Drags the pointer over `seconds` so that the blade's centre ends at `bladeAt`; `grip` is where the
  /// pointer went down on the knife.
  void strokeBladeTo(Vec2 grip, Vec2 bladeAt, float seconds) {
    Vec3 k = knife().transform().position();
    Vec2 offset{grip.x - k.x, grip.y - k.y};
    // The knife keeps its distance to the pointer, so the target is worked back from the blade to
    // the knife and on to the pointer. From rest the grip is (4.872, -2.63) and the offset (1.152,
    // 0); to bring the blade to (-0.69, 1.485) the pointer ends at x -0.69 - 1.70 + 1.152 = -1.238
    // and y 1.485 + 0.06 = 1.545.
    Vec2 from = grip, to = bladeAt - kBladeOffset + offset;
    // At least one step, so that even a tiny duration reaches the target; 0.2 s gives 12 moves,
    // the last exactly on it.
    int n = std::max(1, static_cast<int>(seconds * 60));
    for (int i = 1; i <= n; ++i) movePointer(engine::lerp(from, to, static_cast<float>(i) / n));
  }

  /// Cuts a burger of that template through the blade's trigger handler, as physics would.
  void cutWith(const char* templateName, const char* tag) {
    SceneObject* burger = e.world().createObject(std::string(templateName) + "(Clone)");
    burger->setTag(tag);
    auto* box = burger->addComponent<engine::BoxCollider>();
    auto& cutter = blade().requireComponent<BurgerCuttingCollider>();
    // No stroke or overlap is needed this way, but the blade must already know its game: a test
    // that has not pressed the knife calls cutter() first.
    e.guard(&cutter, "onTriggerEnter", [&] { cutter.onTriggerEnter(*box); });
  }
  BurgerCuttingCollider& cutter() {
    auto& c = blade().requireComponent<BurgerCuttingCollider>();
    if (!c.burgercutting) c.burgercutting = game;  // the blade has not been shown yet
    return c;
  }

  std::vector<SceneObject*> burgersNamed(const std::string& name) {
    std::vector<SceneObject*> out;
    // The world's list can still hold objects that are no longer alive, and those must not be
    // counted.
    for (auto& o : e.world().objects())
      if (o->alive() && o->name() == name) out.push_back(o.get());
    return out;
  }
  int count(const char* ev, const char* clip = nullptr) {
    // Without a clip every event of that kind counts. With one, only events that play it as an
    // effect do, so other operations on the same clip are left out.
    int n = 0;
    for (auto& x : events)
      if (x["ev"] == ev && (!clip || (x.contains("clip") && x["clip"] == clip && x["op"] == "PlayEffect")))
        ++n;
    return n;
  }
  std::string counterText() { return game->BurgerCutText->text; }
};

TEST_F(BurgerCuttingTest, TheKnifeSlidesInAndTheFirstBurgerFloatsUpWithoutABody) {
  advance(0.5f);
  EXPECT_EQ(knife().getComponent<BurgerCuttingDrag>(), nullptr) << "not draggable while it slides in";
  EXPECT_EQ(counterText(), "1");
  knifeReady();
  // Compared exactly: the slide has to end on the rest position itself, not just near it.
  EXPECT_EQ(knife().transform().localPosition(), kKnifeRest);
  EXPECT_TRUE(knife().requireComponent<engine::BoxCollider>().isTrigger);
  EXPECT_EQ(knife().requireComponent<BurgerCuttingDrag>().startPosition, kKnifeRest);

  firstBurgerArrived();
  SceneObject* first = game->lastBurger();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "NormalBurger(Clone)");
  EXPECT_EQ(first->tag(), "NormalBurger");
  // Without a body nothing pulls this burger down, so it can wait for the player; the ones
  // launched later do have a body.
  EXPECT_EQ(first->getComponent<engine::Rigidbody>(), nullptr);
  EXPECT_TRUE(first->requireComponent<engine::BoxCollider>().isTrigger);
  // The hand showing the move stays on duty until the tenth cut; the burger waits where it arrived and
  // nothing else is launched.
  advance(1.2f);
  EXPECT_TRUE(game->Pointer->activeSelf());
  advance(4);
  EXPECT_TRUE(game->Pointer->activeSelf());
  EXPECT_LT(engine::distance(first->transform().position(), kFirstBurgerSpot), 0.001f);
  EXPECT_EQ(burgersNamed("NormalBurger(Clone)").size() + burgersNamed("BurnBurger(Clone)").size(), 1u);
  // Launches are scheduled by the first good cut, and none has been made here.
  EXPECT_FALSE(game->isInvoking("SpawnBurgers"));
  EXPECT_FALSE(game->OneTimeFunction);
}

TEST_F(BurgerCuttingTest, HoldingTheKnifeStillOverABurgerDoesNotCutItAndTheSmallestStrokeDoes) {
  knifeReady();
  // Rest the blade where the first burger will float to, before it gets there.
  Vec2 grip = pressKnife();
  EXPECT_TRUE(blade().activeSelf());
  EXPECT_EQ(count("sound", "buttonClick"), 1);
  EXPECT_EQ(knife().requireComponent<engine::SpriteRenderer>().sortingOrder, 25);
  strokeBladeTo(grip, kFirstBurgerSpot.xy(), 0.2f);
  // Read back from the input, so the nudge below starts exactly where the pointer rests and is the
  // only movement.
  Vec2 held = e.camera().screenToWorld(e.input().pointerPosition());
  firstBurgerArrived();
  advance(2);
  EXPECT_EQ(game->BurgerCutCounter, 1);
  // The blade is visible but its collider is off while it is still, which is how a burger can
  // float into it without being cut.
  EXPECT_FALSE(blade().requireComponent<engine::BoxCollider>().enabled());
  EXPECT_EQ(count("sound", "KnifeSound"), 0);

  // A nudge of one pixel, kept up for a few frames.
  for (int i = 1; i <= 3 && game->BurgerCutCounter == 1; ++i) movePointer({held.x + 0.01f * i, held.y});
  // The loop stops as soon as the cut is counted; this extra frame lets the rest of its effects
  // show before they are checked.
  frame();
  EXPECT_EQ(game->BurgerCutCounter, 2);
  EXPECT_EQ(counterText(), "2");
  EXPECT_EQ(count("sound", "KnifeSound"), 1);
  // The first good cut starts the launches at once.
  EXPECT_TRUE(game->OneTimeFunction);
  EXPECT_TRUE(game->isInvoking("SpawnBurgers"));
  SceneObject* launched = game->lastBurger();
  ASSERT_NE(launched, nullptr);
  EXPECT_NE(launched->getComponent<engine::Rigidbody>(), nullptr);
  EXPECT_EQ(burgersNamed("CutBurger(Clone)").size(), 1u);
  advance(0.7f);
  EXPECT_EQ(burgersNamed("CutBurger(Clone)").size(), 0u) << "the sliced copy goes after 0.6 s";

  // Letting go puts the knife back as it was and sheathes the blade.
  release(held);
  advance(0.3f);  // it glides home from where it was let go
  EXPECT_EQ(knife().transform().localPosition(), kKnifeRest);
  EXPECT_FALSE(blade().activeSelf());
  EXPECT_FALSE(blade().requireComponent<engine::BoxCollider>().enabled());
  EXPECT_EQ(knife().requireComponent<engine::SpriteRenderer>().sortingOrder, 20);
}

TEST_F(BurgerCuttingTest, TheKnifeStopsAtTheEdgesOfItsBoxHoweverFarThePointerGoes) {
  struct Case {
    Vec2 pointer;
    Vec2 knife;
  };
  // The first four cases push the pointer far past each corner. In the last only the height is out
  // of range: the knife stays 1.152 to the left of the pointer, so its x is 0 - 1.152, while its y
  // stops at the upper limit.
  const Case cases[] = {
      {{-30, 30}, {BurgerCuttingDrag::kMinX, BurgerCuttingDrag::kMaxY}},
      {{30, 30}, {BurgerCuttingDrag::kMaxX, BurgerCuttingDrag::kMaxY}},
      {{-30, -30}, {BurgerCuttingDrag::kMinX, BurgerCuttingDrag::kMinY}},
      {{30, -30}, {BurgerCuttingDrag::kMaxX, BurgerCuttingDrag::kMinY}},
      {{0, 30}, {0 - 1.152f, BurgerCuttingDrag::kMaxY}},
  };
  knifeReady();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pointer.x << "," << c.pointer.y);
    Vec2 grip = pressKnife();
    movePointer(c.pointer);
    // The same point again: a knife already at its limit must stay there and not creep on.
    movePointer(c.pointer);
    Vec3 at = knife().transform().position();
    EXPECT_NEAR(at.x, c.knife.x, 1e-4f);
    EXPECT_NEAR(at.y, c.knife.y, 1e-4f);
    EXPECT_EQ(at.z, 0);
    release(grip);
    // The knife has to be home before the next case, which presses it where it then is.
    advance(0.3f);
    EXPECT_EQ(knife().transform().localPosition(), kKnifeRest);
  }
}

TEST_F(BurgerCuttingTest, LaunchedBurgersDriftFromTheOuterSpawnersRiseIntoReachAndFallIntoTheCatcher) {
  knifeReady();
  ASSERT_GE(game->Spawners.size(), 3u);
  const float up = static_cast<float>(game->startForce);
  const float side = 0.2f * up;
  std::set<int> seen;
  // The spawner is not chosen by the test, so it launches until each one has been seen, with 40
  // tries as the limit.
  for (int i = 0; i < 40 && seen.size() < game->Spawners.size(); ++i) {
    game->SpawnBurgers();
    SceneObject* b = game->lastBurger();
    ASSERT_NE(b, nullptr);
    auto& body = b->requireComponent<engine::Rigidbody>();
    // The outer spawners push inwards by a fifth of the upward speed: with a startForce of 10,
    // spawner 0 gives x 2, spawner 2 gives -2, and any other goes straight up.
    float expectX = game->SpawnerCounter == 0 ? side : game->SpawnerCounter == 2 ? -side : 0;
    SCOPED_TRACE(testing::Message() << "spawner " << game->SpawnerCounter);
    EXPECT_NEAR(body.velocity().x, expectX, 1e-4f);
    EXPECT_NEAR(body.velocity().y, up, 1e-4f);
    EXPECT_TRUE(b->requireComponent<engine::BoxCollider>().isTrigger);
    EXPECT_TRUE(game->TagCheckPending);
    seen.insert(game->SpawnerCounter);
  }
  EXPECT_EQ(seen.size(), game->Spawners.size());
  game->cancelInvoke("SpawnBurgers");

  // Follow one: it climbs to where the knife reaches, then falls away and is removed below the screen.
  game->SpawnBurgers();
  // Drops any launch still pending, so that nothing else is launched while this burger is
  // followed.
  game->cancelInvoke("SpawnBurgers");
  // A Ref turns empty when its object is destroyed, which is how the loop below notices the
  // removal; a plain pointer would be left dangling.
  engine::Ref<SceneObject> flying = game->lastBurger();
  // The tag is checked only after a frame, since TagCheckPending is still set straight after a
  // launch.
  frame();
  EXPECT_EQ(flying->tag(), flying->name() == "BurnBurger(Clone)" ? "BurnBurger" : "NormalBurger");
  float highest = -100;
  ASSERT_TRUE(runUntil(
      [&] {
        if (!flying) return true;
        highest = std::max(highest, flying->transform().position().y);
        return false;
      },
      5));
  EXPECT_GT(highest, 0.5f);
  EXPECT_LT(highest, 5.4f);
  EXPECT_FALSE(game->TagCheckPending);
}

TEST_F(BurgerCuttingTest, CuttingABurntBurgerBuzzesWithoutCountingAndVibratesOnlyWhenAllowed) {
  knifeReady();
  // The setting's value doubles as the expected number of new vibrations: 0 adds none, 1 adds one.
  for (int vibration : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "Vibration " << vibration);
    e.settings().setInt("Vibration", vibration);
    int vibratesBefore = count("vibrate"), buzzesBefore = count("sound", "FalseBurgerCut");
    // Called for its side effect: it links the blade to the game, which cutWith relies on.
    cutter();
    cutWith("BurnBurger", "BurnBurger");
    EXPECT_EQ(game->BurgerCutCounter, 1);
    EXPECT_EQ(counterText(), "1");
    EXPECT_FALSE(game->OneTimeFunction) << "a burnt cut does not start the launches";
    EXPECT_EQ(count("sound", "FalseBurgerCut"), buzzesBefore + 1);
    EXPECT_EQ(count("vibrate"), vibratesBefore + vibration);
    EXPECT_EQ(cutter().InstantiateObject->name(), "CutBurnBurger(Clone)");
  }
  // Anything else the blade meets is left alone.
  int before = static_cast<int>(events.size());
  cutWith("knife", "Untagged");
  EXPECT_EQ(game->BurgerCutCounter, 1);
  // The whole event list must stay the same length, so the ignored object causes no sound,
  // vibration or log line either.
  EXPECT_EQ(static_cast<int>(events.size()), before);
}

TEST_F(BurgerCuttingTest, NineGoodCutsEndTheGameAndNothingIsLaunchedOrDraggedAfterwards) {
  knifeReady();
  cutter();
  for (int i = 0; i < 9; ++i) {
    cutWith("NormalBurger", "NormalBurger");
    // No frame after the ninth cut, so the counter can be read at 10 before the game reacts to it;
    // the frame that starts the ending follows separately.
    if (i < 8) frame();
  }
  EXPECT_EQ(game->BurgerCutCounter, 10);
  frame();
  // The end has begun: the knife is no longer a handle, the blade is hidden, the launches are over.
  EXPECT_EQ(knife().getComponent<BurgerCuttingDrag>(), nullptr);
  EXPECT_EQ(knife().getComponent<engine::BoxCollider>(), nullptr);
  EXPECT_FALSE(blade().activeSelf());
  EXPECT_FALSE(game->isInvoking("SpawnBurgers"));
  EXPECT_EQ(counterText(), "10");
  size_t launched = burgersNamed("NormalBurger(Clone)").size() + burgersNamed("BurnBurger(Clone)").size();

  engine::Ref<SceneObject> knifeRef = &knife();
  ASSERT_TRUE(runUntil([&] { return !knifeRef; }, 1.5f));
  EXPECT_EQ(count("sound", "WoringComplete"), 1);
  EXPECT_TRUE(game->Particle1->isPlaying());
  EXPECT_EQ(game->BurgerCutCounter, 101);
  // The counter has jumped to 101 as the mark of a finished game, but the player must go on seeing
  // 10.
  EXPECT_EQ(counterText(), "10");
  EXPECT_TRUE(game->PlayButton->activeInHierarchy());
  advance(5);
  size_t now = burgersNamed("NormalBurger(Clone)").size() + burgersNamed("BurnBurger(Clone)").size();
  // Burgers in the air may still fall away, so the number can shrink; any growth would mean a
  // launch after the end.
  EXPECT_LE(now, launched);
  EXPECT_EQ(count("sound", "WoringComplete"), 1);

  // The play button hands over to vegetable cutting after 0.3 s, through the transition.
  game->playButtonFunction();
  // The knife was never pressed in this test, so this single click belongs to the play button.
  EXPECT_EQ(count("sound", "buttonClick"), 1);
  // Short of the 0.3 s delay, so the old scene must still be the current one.
  advance(0.2f);
  EXPECT_EQ(e.scenes().currentName(), "BugerCutting");
  ASSERT_TRUE(runUntil([&] { return e.scenes().currentName() == "LoadingMenu"; }, 0.5f));
  EXPECT_EQ(game::LoadingMenuScene::sceneName(engine::Context::current()), "CuttingVegScene");
}

TEST_F(BurgerCuttingTest, TwoCutsInOneStepPastTheGoalStillEndTheGame) {
  knifeReady();
  cutter();
  game->BurgerCutCounter = 9;
  cutWith("NormalBurger", "NormalBurger");
  // With no frame between the two cuts the counter goes from 9 to 11 and the game never sees it at
  // exactly 10, so the end has to be recognised above the goal as well.
  cutWith("NormalBurger", "NormalBurger");
  frame();
  EXPECT_EQ(knife().getComponent<BurgerCuttingDrag>(), nullptr);
  ASSERT_TRUE(runUntil([&] { return game->BurgerCutCounter == 101; }, 1.5f));
}

TEST_F(BurgerCuttingTest, TooFewSpawnersStopTheLaunchesWithALogLineAndNoCrash) {
  knifeReady();
  cutter();
  // The scene has at least three spawners; two are too few for a launch.
  game->Spawners.resize(2);
  cutWith("NormalBurger", "NormalBurger");
  // The cut itself still counts, from 1 to 2, even though the launch it sets off cannot go ahead.
  EXPECT_EQ(game->BurgerCutCounter, 2);
  advance(3);
  bool logged = std::any_of(events.begin(), events.end(), [](const nlohmann::json& ev) {
    // The kind is tested first, so the text is read from log events only; other kinds need not
    // have one.
    return ev["ev"] == "log" && ev["text"].get<std::string>().find("Spawners") != std::string::npos;
  });
  EXPECT_TRUE(logged);
  EXPECT_FALSE(game->isInvoking("SpawnBurgers"));
}

}  // namespace
