// The burger shop on the real scene file: pointer input and named operations in, scene state out. The
// playthroughs (tests/e2e/burger_shop*.script) play whole customers; these check what a script cannot see
// (colliders, bodies, components) and the shop's answers to faulty content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/GameTypes.h"
#include "game/minigames/burger_shop/GrillBurnTimer.h"
#include "game/minigames/burger_shop/PattyBtnPress.h"
#include "game/minigames/burger_shop/ShopScene.h"
#include "game/minigames/burger_shop/ShopSceneCollision.h"
#include "game/minigames/burger_shop/ShopSceneDrag.h"
#include "game/services/MobAdsNetwork.h"
#include "game/services/RatePopup.h"
#include "game/shell/BgSoundController.h"
#include "game/shell/LoadingMenuScene.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"
#include "support/GameState.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using game::ShopScene;

engine::EngineConfig freshConfig(uint32_t seed) {
  testsupport::newGame();
  return {.contentDir = std::string(KITCHEN_TEST_DATA) + "/../../content", .seed = seed};
}

// World coordinates, which drag and tap turn into screen points. kGrill is where food is dropped
// on the grill, while kGrillHint is where food already lying there is pressed, to turn it or to
// lift it.
constexpr Vec2 kGrill{1.25f, -3.1f}, kPlate{5.37f, -2.83f}, kGrillHint{1.28f, -2.1f};

// The trace listener fills `events` from construction on, so played and logged look at the whole
// test so far and not at the last step.
class ShopSceneTest : public ::testing::Test {
 protected:
  engine::Engine e{freshConfig(1)};  // seed 1: the hippo, a big customer
  std::vector<nlohmann::json> events;

  ShopSceneTest() {
    e.camera().setScreenSize(1920, 1080);
    e.trace().addListener([this](const nlohmann::json& ev) { events.push_back(ev); });
  }
  // A failed ASSERT leaves only this helper, not the test that called it. The frame after loadNow
  // runs before the shop is looked up, so callers see the scene after its first update.
  void load() {
    ASSERT_TRUE(e.scenes().loadBuildList());
    ASSERT_TRUE(e.scenes().loadNow("OpenMarket"));
    frame();
    ASSERT_NE(shop(), nullptr);
  }

  ShopScene* shop() { return e.world().findComponent<ShopScene>(); }
  SceneObject& slot(int k) { return shop()->slot(k); }
  Vec2 screen(Vec2 world) { return e.camera().worldToScreen(world); }
  void frame() { e.frame(1.0f / 60); }
  // Time passes in whole frames of 1/60 s. Adding 0.5 rounds to the nearest count, so 5.2 s gives
  // 312 frames even if the float product falls slightly below that.
  void advance(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) frame();
  }
  // Takes 22 frames: one for the press, 20 equal moves and one for the release. From kGrillHint to
  // kPlate, x changes by 4.09, about 0.2 units a frame, so the food passes over what lies between.
  // With `release` false the pointer stays down, and the caller must push it up itself.
  void drag(Vec2 from, Vec2 to, bool release = true) {
    e.input().pushDown(0, screen(from));
    frame();
    for (int i = 1; i <= 20; ++i) {
      e.input().pushMove(0, screen(from + (to - from) * (i / 20.0f)));
      frame();
    }
    if (!release) return;
    e.input().pushUp(0, screen(to));
    frame();
  }
  // Press and release get a frame each, so the game sees the pointer held down for one update.
  void tap(Vec2 at) {
    e.input().pushDown(0, screen(at));
    frame();
    e.input().pushUp(0, screen(at));
    frame();
  }
  // Counts from the start of the test, so a check for one new sound must compare with a count
  // taken earlier. An event without a "clip" key is read as an empty name.
  int played(const std::string& clip) const {
    int n = 0;
    for (auto& ev : events)
      if (ev["ev"] == "sound" && ev.value("clip", "") == clip) ++n;
    return n;
  }
  // "text" is read only after the event proved to be a log line, since other events need not carry
  // it.
  bool logged(const std::string& part) const {
    for (auto& ev : events)
      if (ev["ev"] == "log" && ev["text"].get<std::string>().find(part) != std::string::npos) return true;
    return false;
  }
  engine::Color colour(SceneObject& o) { return o.getComponent<engine::SpriteRenderer>()->color; }

  /// From the scene start to the bun armed: the customer arrives and its bubble is pressed.
  void order() {
    advance(5.2f);
    // The operation belongs to the hippo that seed 1 draws, so another seed in the fixture would
    // need another name here.
    shop()->callOperation("HippoFoodPopUpClick");
    advance(1.3f);
  }
  /// Bun cooked and on the plate, lettuce and first sauce on it, the patty on the grill and done on its
  /// first side.
  void toPattyDone() {
    order();
    drag({-7.1f, 0.3f}, kGrill);
    advance(5.2f);
    // Lifting food off the grill is a drag that starts at kGrillHint; the toppings below are
    // dragged from their own trays instead.
    drag(kGrillHint, kPlate);
    advance(0.4f);
    drag({0.54f, 0.4f}, kPlate);
    advance(0.4f);
    drag({-2.94f, 0.71f}, kPlate);
    advance(0.4f);
    drag({-5.13f, 0.07f}, kGrill);
    advance(5.2f);
  }
};

TEST_F(ShopSceneTest, SceneStartKeepsEveryHandlesPlaceAndShowsTheCustomerNumber) {
  game::GameManager::Instance(engine::Context::current())->AnimalsCount = 3;
  load();
  ShopScene& s = *shop();
  ASSERT_EQ(s.SpawnElementsStartPosition.size(), 11u);
  for (int k = 0; k < ShopScene::kHandles; ++k) {
    engine::Vec3 p = slot(k).transform().localPosition();
    EXPECT_EQ(s.SpawnElementsStartPosition[k], (Vec2{p.x, p.y})) << k;
  }
  EXPECT_EQ(s.BeefPattyCounter, 1);
  EXPECT_EQ(s.CornerText->text, "3/5");
  EXPECT_FALSE(e.device().multiTouchEnabled());
  int shown = 0;
  for (int k = 0; k < ShopScene::kCustomers; ++k) shown += s.Animals[k]->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(s.CornerImage[s.RandomNumber]->activeSelf());
  // In the scene no handle is armed.
  for (int k = 0; k < ShopScene::kHandles; ++k) {
    EXPECT_EQ(slot(k).getComponent<game::ShopSceneDrag>(), nullptr) << k;
    EXPECT_FALSE(slot(k).getComponent<engine::BoxCollider>()->enabled()) << k;
  }
}

TEST_F(ShopSceneTest, EachLoadDrawsItsCustomerFromTheSeededSource) {
  std::vector<int> drawn;
  for (uint32_t seed : {1u, 5u, 7u, 1u}) {
    engine::Engine other{freshConfig(seed)};  // a fresh start of the game
    ASSERT_TRUE(other.scenes().loadBuildList());
    ASSERT_TRUE(other.scenes().loadNow("OpenMarket"));
    other.frame(1.0f / 60);
    drawn.push_back(other.world().findComponent<ShopScene>()->RandomNumber);
  }
  EXPECT_EQ(drawn[0], drawn[3]);
  EXPECT_NE(drawn[0], drawn[1]);
  for (int n : drawn) EXPECT_TRUE(n >= 0 && n < 5);
}

// The shop reloads itself for each customer: the seeded draw never brings the same animal twice in a row,
// and every animal still comes.
TEST_F(ShopSceneTest, NoAnimalComesTwiceInARow) {
  ASSERT_TRUE(e.scenes().loadBuildList());
  std::vector<int> drawn;
  for (int visit = 0; visit < 40; ++visit) {
    ASSERT_TRUE(e.scenes().loadNow("OpenMarket"));
    frame();
    drawn.push_back(shop()->RandomNumber);
  }
  std::vector<bool> came(5, false);
  for (size_t i = 0; i < drawn.size(); ++i) {
    ASSERT_TRUE(drawn[i] >= 0 && drawn[i] < 5);
    came[drawn[i]] = true;
    if (i > 0) {
      EXPECT_NE(drawn[i], drawn[i - 1]) << "visit " << i;
    }
  }
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(came[k]) << "animal " << k;
}

// The rate prompt, when the shop asks for it, shows before anything of the step: the customer walks in and
// orders only once it is closed.
TEST_F(ShopSceneTest, TheFirstCustomerWaitsForTheRatePromptToClose) {
  ASSERT_TRUE(e.scenes().loadBuildList());
  ASSERT_TRUE(e.scenes().loadNow("MainMenu"));  // the prompt lives on the advertising facade from here on
  advance(0.5f);
  game::GameManager::Instance(e)->ForUI = false;  // whatever the menu's first-run notices hold
  e.settings().setInt("RateLaunches", 5);
  e.settings().setInt("RateEvents", 10);
  e.settings().setInt("RatePlaySeconds", 600);
  ASSERT_TRUE(e.scenes().loadNow("OpenMarket"));
  frame();
  game::RatePopup* prompt = game::RatePopup::instance(e).get();
  ASSERT_TRUE(prompt && prompt->isShown());
  auto anyCustomer = [&] {
    for (auto& animal : shop()->Animals)
      if (animal && animal->activeSelf()) return true;
    return false;
  };
  advance(3);
  EXPECT_FALSE(anyCustomer());
  prompt->Later();
  advance(0.1f);
  EXPECT_TRUE(anyCustomer());
}

TEST_F(ShopSceneTest, TheCustomerCanBeTouchedOnlyWhileThePlateIsCarried) {
  load();
  toPattyDone();
  tap(kGrillHint);  // turn
  advance(5.0f);
  drag({-2.72f, -3.08f}, kGrill);  // second cheese
  advance(4.2f);
  drag(kGrillHint, kPlate);  // lift and carry
  for (Vec2 from : {Vec2{2.92f, 0.4f}, Vec2{5.37f, 0.4f}, Vec2{-1.47f, 0.4f}}) {
    advance(0.4f);
    drag(from, kPlate);
  }
  advance(0.4f);
  SceneObject& animal = shop()->customer();
  SceneObject& plate = *shop()->BurgerPlate;
  ASSERT_NE(plate.getComponent<game::ShopSceneDrag>(), nullptr);
  EXPECT_FALSE(animal.getComponent<engine::BoxCollider>()->enabled());
  EXPECT_EQ(animal.getComponent<engine::Rigidbody>(), nullptr);

  drag(kPlate, {-1.94f, -0.8f}, false);  // held below the customer
  EXPECT_TRUE(animal.getComponent<engine::BoxCollider>()->enabled());
  ASSERT_NE(animal.getComponent<engine::Rigidbody>(), nullptr);
  EXPECT_EQ(animal.getComponent<engine::Rigidbody>()->gravityScale, 0);
  EXPECT_EQ(shop()->BurgerInPlate->parent(), &plate);
  e.input().pushUp(0, screen({-1.94f, -0.8f}));
  frame();
  frame();
  EXPECT_FALSE(animal.getComponent<engine::BoxCollider>()->enabled());
  EXPECT_EQ(animal.getComponent<engine::Rigidbody>(), nullptr);
  advance(0.3f);  // it glides home from where it was let go
  EXPECT_NEAR(plate.transform().position().x, kPlate.x, 1e-4f);
  EXPECT_FALSE(animal.child(0).activeSelf());
  EXPECT_TRUE(plate.activeSelf());
}

TEST_F(ShopSceneTest, ABurntPattyIsRedoneWithTheCheeseArmedOnceAndWaitingOnItsTray) {
  load();
  toPattyDone();
  tap(kGrillHint);
  advance(5.0f);
  SceneObject& cheese = slot(ShopScene::kCheese2Slot);
  drag({-2.72f, -3.08f}, kGrill);
  // Dropped: invisible, collider off, and already back on its tray.
  EXPECT_EQ(colour(cheese).a, 0);
  EXPECT_FALSE(cheese.getComponent<engine::BoxCollider>()->enabled());
  EXPECT_NEAR(cheese.transform().position().x, -2.72f, 1e-4f);
  EXPECT_NEAR(cheese.transform().position().y, -3.08f, 1e-4f);
  advance(4.2f);
  // Melted and waiting for the lift; left there it burns.
  auto* timer = e.world().findComponent<game::GrillBurnTimer>();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->waitingFood(), game::GrillBurnTimer::Food::Patty);
  advance(timer->burnAfter + 0.1f);
  SceneObject& patty = *shop()->PattyonGrill;
  EXPECT_TRUE(patty.compareTag("BurnPatty"));
  EXPECT_FALSE(patty.getComponent<game::PattyBtnPress>()->enabled());
  // A tap on a burnt patty is not a lift.
  int counter = shop()->BeefPattyCounter;
  patty.getComponent<game::PattyBtnPress>()->onPointerDown();
  EXPECT_EQ(shop()->BeefPattyCounter, counter);
  EXPECT_TRUE(shop()->DustBin->activeSelf());

  drag(kGrillHint, {-6.3f, -3.0f});
  advance(0.5f);
  EXPECT_FALSE(cheese.getComponent<engine::BoxCollider>()->enabled());
  drag({-5.13f, 0.07f}, kGrill);
  advance(5.2f);
  tap(kGrillHint);
  advance(5.0f);
  EXPECT_EQ(cheese.getComponents<game::ShopSceneDrag>().size(), 1u);
  EXPECT_TRUE(cheese.getComponent<engine::BoxCollider>()->enabled());
  int picks = played("ItemPick");
  drag({-2.72f, -3.08f}, kGrill);
  EXPECT_EQ(played("ItemPick"), picks + 1);
  EXPECT_TRUE(patty.child(2).activeSelf());
}

TEST_F(ShopSceneTest, CheeseIsTakenByItsPictureAndOtherPairsAreIgnored) {
  load();
  toPattyDone();
  tap(kGrillHint);
  advance(5.0f);
  shop()->readyGrill();
  frame();
  auto* target = shop()->RawGrill->getComponent<game::ShopSceneCollision>();
  ASSERT_NE(target, nullptr);
  SceneObject* other = e.world().createObject("Impostor");
  other->setTag("Cheese");
  other->addComponent<engine::SpriteRenderer>()->sprite =
      slot(ShopScene::kLettuceSlot).getComponent<engine::SpriteRenderer>()->sprite;
  auto* box = other->addComponent<engine::BoxCollider>();
  frame();
  target->onTriggerEnter(*box);
  other->setTag("Onion");  // no pair on the grill
  target->onTriggerEnter(*box);
  advance(4.5f);
  EXPECT_FALSE(shop()->PattyonGrill->child(2).activeSelf());
  EXPECT_FALSE(shop()->PattyonGrill->compareTag("CookedPatty"));
  EXPECT_EQ(shop()->BeefPattyCounter, 1);
  EXPECT_TRUE(slot(ShopScene::kCheese2Slot).getComponent<engine::BoxCollider>()->enabled());
}

TEST_F(ShopSceneTest, WhileTheInputLockIsSetNoHandleReacts) {
  load();
  order();
  game::GameManager::Instance(engine::Context::current())->ForUI = true;
  drag({-7.1f, 0.3f}, kGrill);
  EXPECT_EQ(played("ItemPick"), 0);
  EXPECT_FALSE(shop()->BunOnGrill->activeSelf());
  EXPECT_NEAR(slot(0).transform().position().x, -7.1f, 1e-4f);
  game::GameManager::Instance(engine::Context::current())->ForUI = false;
  drag({-7.1f, 0.3f}, kGrill);
  EXPECT_EQ(played("ItemPick"), 1);
  EXPECT_TRUE(shop()->BunOnGrill->activeSelf());
}

TEST_F(ShopSceneTest, MissingHandlesEndTheCookingWithALogLine) {
  load();
  order();
  drag({-7.1f, 0.3f}, kGrill);
  // Shortens the list while the bun is still cooking, so the end of the cooking finds handles
  // missing. Slot 0 is among the five kept and can still be read below.
  shop()->SpawningElements.resize(5);
  advance(5.5f);
  EXPECT_TRUE(logged("SpawningElements"));
  EXPECT_EQ(slot(0).name(), "Bun");  // the shop itself is still there
  frame();
}

}  // namespace
