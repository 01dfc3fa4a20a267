// Every mini-game that asks for the rate prompt at its start shows it before anything of its first step:
// the step (a tool sliding in, a countdown, the first bowl) begins only once the prompt is closed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/time/TweenManager.h"
#include "game/minigames/burger_cutting/BurgerCutting.h"
#include "game/minigames/meatball_making/MeatballMaking.h"
#include "game/minigames/onion_sauce/OnionSauce.h"
#include "game/minigames/onion_sauce/OnionSauceDrag.h"
#include "game/minigames/sauce_mixing/Sauce2.h"
#include "game/minigames/veg_cutting/CuttingVeg.h"
#include "game/services/RatePopup.h"
#include "game/state/GameManager.h"
#include "support/GameState.h"

namespace {

struct Case {
  const char* scene;
  std::function<bool(engine::Engine&)> begun;  // something of the first step has happened
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.scene;
}

engine::EngineConfig freshConfig() {
  testsupport::newGame();
  return {.contentDir = std::string(KITCHEN_TEST_DATA) + "/../../content", .seed = 1};
}

template <class T>
T& the(engine::Engine& e) {
  return *e.world().findComponent<T>();
}

class FirstStepAfterRatePromptTest : public ::testing::TestWithParam<Case> {
 protected:
  engine::Engine e{freshConfig()};
  void frame() { e.frame(1.0f / 60); }
  void advance(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) frame();
  }
};

TEST_P(FirstStepAfterRatePromptTest, TheStepBeginsOnceThePromptIsClosed) {
  ASSERT_TRUE(e.scenes().loadBuildList());
  ASSERT_TRUE(e.scenes().loadNow("MainMenu"));  // the prompt lives on the advertising facade from here on
  advance(0.5f);
  game::GameManager::Instance(e)->ForUI = false;  // whatever the menu's first-run notices hold
  e.settings().setInt("RateLaunches", 5);
  e.settings().setInt("RateEvents", 10);
  e.settings().setInt("RatePlaySeconds", 600);
  ASSERT_TRUE(e.scenes().loadNow(GetParam().scene));
  frame();
  game::RatePopup* prompt = game::RatePopup::instance(e).get();
  ASSERT_TRUE(prompt && prompt->isShown());
  advance(3);
  EXPECT_FALSE(GetParam().begun(e)) << "under the prompt";
  prompt->Later();
  advance(0.1f);
  EXPECT_TRUE(GetParam().begun(e)) << "once it is closed";
}

INSTANTIATE_TEST_SUITE_P(
    MiniGames, FirstStepAfterRatePromptTest,
    ::testing::Values(
        Case{"BugerCutting",
             [](engine::Engine& e) { return e.tweens().isTweening(*the<game::BurgerCutting>(e).Knife); }},
        Case{"CuttingVegScene",
             [](engine::Engine& e) {
               return e.tweens().isTweening(*the<game::CuttingVeg>(e).CountDownTimer);
             }},
        Case{"MeatballMaking", [](engine::Engine& e) { return the<game::MeatballMaking>(e).decisionDone; }},
        Case{"OnionSauce",
             [](engine::Engine& e) {
               return the<game::OnionSauce>(e).ButterBowl->getComponent<game::OnionSauceDrag>() != nullptr;
             }},
        Case{"Sauce2", [](engine::Engine& e) { return e.tweens().isTweening(*the<game::Sauce2>(e).PopUp); }}),
    [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
