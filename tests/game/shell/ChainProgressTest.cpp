/*
 * Checks that finishing a chain raises the player's progress in both places that hold it,
 * GameManager's SelectedLevel and the settings key, and lowers neither. The first test drives real
 * scenes: it loads each chain's last scene, finds the component that ends it and calls its
 * ChangeScene operation. The second calls completeChain directly with a settings store of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/GameTypes.h"
#include "game/minigames/burger_shop/ShopScene.h"
#include "game/minigames/meatball_making/MeatballMaking.h"
#include "game/minigames/sauce_mixing/Sauce2.h"
#include "game/minigames/tray_washing/WashingTray.h"
#include "game/shell/ChainProgress.h"
#include "game/state/GameManager.h"
#include "support/GameState.h"

namespace {

template <class T>
T* first(engine::Engine& e) {
  for (const auto& o : e.world().objects())
    if (o->alive())
      if (T* t = o->getComponent<T>()) return t;
  return nullptr;
}

// Each instance has the same signature, so the case table can hold one per scene type. The ASSERTs
// leave only this function: after a failure the calling test still runs its own checks.
template <class T>
void handOver(engine::Engine& e) {
  T* end = first<T>(e);
  ASSERT_NE(end, nullptr);
  ASSERT_TRUE(end->callOperation("ChangeScene"));
}

// The last scene of each chain hands over to the next screen: the level it opens is kept in the settings
// at that moment (not when the next screen starts, 4 s later), and a player further on, who replays an
// earlier chain, keeps every chain already open.
TEST(ChainProgress, EachChainsEndKeepsItsLevelAtOnceAndNeverLowersIt) {
  struct Case {
    const char* scene;
    void (*handOver)(engine::Engine&);
    int level;
  };
  const Case cases[] = {{"MeatballMaking", &handOver<game::MeatballMaking>, 2},
                        {"Sauce2", &handOver<game::Sauce2>, 3},
                        {"TrayWashing", &handOver<game::WashingTray>, 4},
                        {"OpenMarket", &handOver<game::ShopScene>, 5}};
  for (const Case& c : cases)
    for (int before : {0, 1, 4, 5}) {
      SCOPED_TRACE(std::string(c.scene) + " with level " + std::to_string(before) + " before");
      testsupport::newGame();
      engine::Engine e({.contentDir = std::string(KITCHEN_TEST_DATA) + "/../../content", .seed = 1});
      ASSERT_TRUE(e.scenes().loadBuildList());
      ASSERT_TRUE(e.scenes().loadNow(c.scene));
      // The starting level goes in after this frame, so nothing the scene writes while loading or
      // in its first frame can replace it.
      e.frame(1.0f / 60);
      game::GameManager::Instance(e)->SelectedLevel = before;
      e.settings().setInt(game::GameManager::kUnlockedLevelKey, before);
      c.handOver(e);
      // Sauce2 opens level 3: a player at 0 or 1 moves up to 3, one at 4 or 5 stays. No frame runs
      // after the hand-over, so both values must already be written when the call returns.
      const int want = std::max(before, c.level);
      EXPECT_EQ(game::GameManager::Instance(e)->SelectedLevel, want);
      EXPECT_EQ(e.settings().getInt(game::GameManager::kUnlockedLevelKey), want);
    }
}

TEST(ChainProgress, AFinishedChainNeverLowersWhatIsOpen) {
  testsupport::newGame();
  engine::Engine e({.seed = 1});
  engine::SettingsStore settings{std::filesystem::path{}};
  // Only the store is passed, yet e's GameManager must change as well, so e has to exist before
  // this call.
  game::completeChain(settings, 3);
  EXPECT_EQ(game::GameManager::Instance(e)->SelectedLevel, 3);
  EXPECT_EQ(settings.getInt(game::GameManager::kUnlockedLevelKey), 3);
  game::completeChain(settings, 2);  // chain 1 played again
  EXPECT_EQ(game::GameManager::Instance(e)->SelectedLevel, 3);
  EXPECT_EQ(settings.getInt(game::GameManager::kUnlockedLevelKey), 3);
  game::completeChain(settings, 4);
  EXPECT_EQ(game::GameManager::Instance(e)->SelectedLevel, 4);
  EXPECT_EQ(settings.getInt(game::GameManager::kUnlockedLevelKey), 4);
}

}  // namespace
