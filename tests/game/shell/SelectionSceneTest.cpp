#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/shell/SelectionScene.h"

namespace {

// A selection screen built as the scene builds it: chain 1 open, chains 2 to 4 with a disabled button
// and their lock (child 0) showing, every done badge (child 1) hidden.
struct Screen : shelltest::ShellFixture {
  std::vector<engine::Button*> parts;
  game::SelectionScene* scene = nullptr;

  Screen() {
    soundManager();
    for (int k = 1; k <= 4; ++k) {
      engine::SceneObject* o = e.world().createObject("Part" + std::to_string(k));
      auto* b = o->addComponent<engine::Button>();
      b->setEnabled(k == 1);
      e.world().createObject("Lock", o)->setActive(k != 1);
      e.world().createObject("Done", o)->setActive(false);
      parts.push_back(b);
    }
  }

  void start(int level) {
    game::GameManager::Instance(engine::Context::current())->SelectedLevel = level;
    scene = e.world().createObject("Manager")->addComponent<game::SelectionScene>();
    scene->Part1 = parts[0];
    scene->Part2 = parts[1];
    scene->Part3 = parts[2];
    scene->Part4 = parts[3];
    frame();
  }
  // 'o' open (button enabled, lock hidden), '-' locked as built; one letter per chain.
  std::string openChains() const {
    std::string out;
    for (auto* b : parts) {
      bool lockShown = b->object().child(0).activeSelf();
      out += b->enabled() && !lockShown ? 'o' : !b->enabled() && lockShown ? '-' : '?';
    }
    return out;
  }
  std::string doneBadges() const {
    std::string out;
    for (auto* b : parts) out += b->object().child(1).activeSelf() ? 'd' : '-';
    return out;
  }
};

TEST(SelectionSceneTest, EachChainEndOpensTheNextChainAndMarksTheFinishedOnes) {
  struct Case {
    int level;
    const char* open;
    const char* done;
  };
  // 0 comes from the opening menu, 1 is the value on creation, 2..5 are written by the ends of chains
  // 1..4. Anything else leaves the screen as built.
  const Case cases[] = {
      {0, "o---", "----"}, {1, "o---", "----"}, {2, "oo--", "d---"}, {3, "ooo-", "dd--"},
      {4, "oooo", "ddd-"}, {5, "oooo", "dddd"}, {6, "o---", "----"}, {-1, "o---", "----"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("SelectedLevel " + std::to_string(c.level));
    Screen s;
    s.start(c.level);
    EXPECT_EQ(s.openChains(), c.open);
    EXPECT_EQ(s.doneBadges(), c.done);
    auto table = game::SelectionScene::chainStates(c.level);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(table[k].open, c.open[k] == 'o') << "chain " << k + 1;
      EXPECT_EQ(table[k].done, c.done[k] == 'd') << "chain " << k + 1;
    }
  }
}

TEST(SelectionSceneTest, AChainButtonHopsAfterItsClickAndTheShopStartsWithItsFirstCustomer) {
  const char* targets[] = {"BugerCutting", "OnionSauce", "MarketSetting", "OpenMarket"};
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE("chain " + std::to_string(k));
    Screen s;
    s.start(5);
    game::GameManager::Instance(engine::Context::current())->AnimalsCount = 4;
    s.scene->callOperation("Part" + std::to_string(k) + "Click");
    ASSERT_EQ(s.soundOps().back(), (std::pair<std::string, std::string>{"PlayEffect", "buttonClick"}));
    s.advance(0.25f);
    EXPECT_TRUE(game::LoadingMenuScene::sceneName(engine::Context::current()).empty());
    s.advance(0.1f);
    EXPECT_EQ(game::LoadingMenuScene::sceneName(engine::Context::current()), targets[k - 1]);
    EXPECT_EQ(game::GameManager::Instance(engine::Context::current())->AnimalsCount, k == 4 ? 1 : 4);
  }
}

// The store keeps the highest progress: replaying an earlier chain (its end writes a lower value) or a
// screen opened straight from the build's default loses nothing that was stored.
TEST(SelectionSceneTest, TheHighestProgressSeenIsStoredAndNeverLowered) {
  Screen s;
  auto& settings = s.e.settings();
  for (int level : {1, 3, 2, 5, 4}) {
    s.start(level);
    s.e.world().destroy(&s.scene->object());
    s.frame();
  }
  EXPECT_EQ(settings.getInt(game::GameManager::kUnlockedLevelKey), 5);
  EXPECT_EQ(game::GameManager::rememberedProgress(settings), 5);
  settings.setInt(game::GameManager::kUnlockedLevelKey, -2);
  EXPECT_EQ(game::GameManager::rememberedProgress(settings), 0);
  EXPECT_TRUE(s.logged("UnlockedLevel -2"));
}

// The hand is built on chain 1 and points at the chain to play next: the newest open one, never a finished
// one; once all four are done it has nothing to point at.
TEST(SelectionSceneTest, TheHandPointsAtTheNewestOpenChain) {
  const struct {
    int level;
    int chain;  // 0: hidden
  } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 0}};
  for (auto c : cases) {
    SCOPED_TRACE("SelectedLevel " + std::to_string(c.level));
    Screen s;
    engine::SceneObject* hand = s.e.world().createObject("Hand", &s.parts[0]->object());
    hand->transform().setLocalPosition({110, -120, 0});
    game::GameManager::Instance(engine::Context::current())->SelectedLevel = c.level;
    s.scene = s.e.world().createObject("Manager")->addComponent<game::SelectionScene>();
    s.scene->Part1 = s.parts[0];
    s.scene->Part2 = s.parts[1];
    s.scene->Part3 = s.parts[2];
    s.scene->Part4 = s.parts[3];
    s.scene->hand = hand;
    s.frame();
    EXPECT_EQ(hand->activeSelf(), c.chain != 0);
    if (c.chain == 0) continue;
    EXPECT_EQ(hand->parent(), &s.parts[c.chain - 1]->object());
    EXPECT_EQ(hand->transform().localPosition().x, 110);
    EXPECT_EQ(hand->transform().localPosition().y, -120);
  }
}

TEST(SelectionSceneTest, AButtonWithoutItsChildrenEndsOnlyTheSceneStart) {
  Screen s;
  for (engine::SceneObject* c : s.parts[2]->object().children()) s.e.world().destroy(c);
  s.frame();
  s.start(4);
  EXPECT_TRUE(s.parts[1]->enabled());  // chain 2 was opened before chain 3's lock was missed
  EXPECT_TRUE(s.logged("Manager"));
  s.frame();
}

}  // namespace
