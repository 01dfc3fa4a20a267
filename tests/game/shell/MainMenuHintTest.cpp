// The main menu's tapping hand on the real scene: it points at play while nothing covers the menu, is
// gone while the grown-ups' gate is open over it (a child would tap through the gate where it points),
// and comes back once the gate is closed.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/services/ParentalGate.h"
#include "game/shell/MainMenu.h"
#include "support/GameState.h"

namespace menu_hint_test {

engine::EngineConfig freshConfig() {
  testsupport::newGame();
  return {.contentDir = std::string(KITCHEN_TEST_DATA) + "/../../content", .seed = 1};
}

TEST(MainMenuHintTest, TheHandIsGoneWhileTheGateIsOpen) {
  engine::Engine e{freshConfig()};
  e.settings().setInt("Privacy", 1);  // no first-run notice
  ASSERT_TRUE(e.scenes().loadBuildList());
  ASSERT_TRUE(e.scenes().loadNow("MainMenu"));
  auto advance = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) e.frame(1.0f / 60);
  };
  advance(1);
  engine::SceneObject* finger = e.world().find("Finger");
  ASSERT_NE(finger, nullptr);
  auto shown = [&] {
    return finger->activeInHierarchy() && finger->getComponent<engine::Image>()->enabled();
  };
  EXPECT_TRUE(shown());

  e.world().findComponent<game::MainMenu>()->RateUsButton();
  advance(0.5f);
  ASSERT_TRUE(game::ParentalGate::isAsking());
  EXPECT_FALSE(shown()) << "the hand is drawn over the gate";

  e.input().pushBackKey(true);
  e.frame(1.0f / 60);
  e.input().pushBackKey(false);
  advance(1);
  ASSERT_FALSE(game::ParentalGate::isAsking());
  EXPECT_TRUE(shown());
}

}  // namespace menu_hint_test
