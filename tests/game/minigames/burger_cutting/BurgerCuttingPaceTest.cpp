// Burger cutting's pace on the real scene file: a burger is launched every 2 s once the launches begin, and
// a sliced burger stays 0.6 s. A faster or slower game plays just as well to its end, so only the clock
// tells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/minigames/burger_cutting/BurgerCutting.h"
#include "game/minigames/burger_cutting/BurgerCuttingCollider.h"
#include "game/minigames/burger_cutting/BurgerCuttingDrag.h"
#include "support/GameState.h"

namespace burger_cutting_pace {

using engine::SceneObject;
using game::BurgerCutting;
using game::BurgerCuttingCollider;

class BurgerCuttingPaceTest : public ::testing::Test {
 protected:
  static engine::EngineConfig config() {
    testsupport::newGame();
    return {.contentDir = std::string(KITCHEN_TEST_DATA) + "/../../content", .seed = 1};
  }
  engine::Engine e{config()};
  BurgerCutting* game = nullptr;

  void SetUp() override {
    ASSERT_TRUE(e.scenes().loadBuildList());
    ASSERT_TRUE(e.scenes().loadFile(e.config().contentDir / "scenes" / "BugerCutting.json", "BugerCutting"));
    game = e.world().findComponent<BurgerCutting>();
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 180 && !game->Knife->getComponent<game::BurgerCuttingDrag>(); ++i) frame();
    ASSERT_NE(game->Knife->getComponent<game::BurgerCuttingDrag>(), nullptr);
  }
  void frame() { e.frame(1.0f / 60); }
};

TEST_F(BurgerCuttingPaceTest, TheFirstGoodCutLaunchesAtOnceThenEveryTwoSecondsAndTheSliceStaysSixTenths) {
  auto& cutter = game->Blade->requireComponent<BurgerCuttingCollider>();
  if (!cutter.burgercutting) cutter.burgercutting = game;  // the blade has not been shown yet
  SceneObject* burger = e.world().createObject("NormalBurger(Clone)");
  burger->setTag("NormalBurger");
  auto* box = burger->addComponent<engine::BoxCollider>();
  e.guard(&cutter, "onTriggerEnter", [&] { cutter.onTriggerEnter(*box); });
  engine::Ref<SceneObject> slice = cutter.InstantiateObject;
  ASSERT_TRUE(slice);

  // Frame numbers (from the cut) of every launch and of the slice's end, over 6.5 s.
  std::vector<int> launches;
  SceneObject* last = game->lastBurger();
  ASSERT_NE(last, nullptr) << "the first good cut launches at once";
  launches.push_back(0);
  int sliceGoneAt = -1;
  for (int f = 1; f <= 390; ++f) {
    frame();
    if (game->lastBurger() != last) {
      last = game->lastBurger();
      launches.push_back(f);
    }
    if (!slice && sliceGoneAt < 0) sliceGoneAt = f;
  }
  ASSERT_EQ(launches.size(), 4u) << "launches at 0, 2, 4 and 6 s";
  for (size_t i = 1; i < launches.size(); ++i) EXPECT_NEAR(launches[i] - launches[i - 1], 120, 2);
  EXPECT_NEAR(sliceGoneAt, 36, 2);
}

}  // namespace burger_cutting_pace
