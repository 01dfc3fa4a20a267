#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "game/services/SafeAreaDetection.h"
#include "game/services/ServerIconAD.h"
#include "game/shell/HintFor.h"
#include "game/state/BackKey.h"

namespace {

// Leaves a mark in every kind of state the session holds: flags, the next-scene slot, a live instance,
// an event's handlers, a list.
void leaveMarks(engine::Engine& e, int& calls) {
  game::GameManager::Instance(e)->SelectedLevel = 4;
  game::GameManager::Instance(e)->ForUI = true;
  game::LoadingMenuScene::sceneName(e) = "TrayWashing";
  game::Loading::hopOrigin(e) = "BugerCutting";
  game::ServerIconAD::iconServerOverride(e) = "http://127.0.0.1:1/icons";
  game::SafeAreaDetection::OnSafeAreaChanged(e).add([&](const engine::Rect&) { ++calls; });
  game::HintFor::failures(e).push_back("Scene: hint");
  engine::SceneObject* o = e.world().createObject("SoundManager");
  game::SoundManager::instance(e) = o->addComponent<game::SoundManager>();
}

void expectAppStart(engine::Engine& e, int& calls) {
  EXPECT_EQ(game::GameManager::Instance(e)->SelectedLevel, 1);
  EXPECT_FALSE(game::GameManager::Instance(e)->ForUI);
  EXPECT_TRUE(game::LoadingMenuScene::sceneName(e).empty());
  EXPECT_TRUE(game::Loading::hopOrigin(e).empty());
  EXPECT_FALSE(game::ServerIconAD::iconServerOverride(e).has_value());
  game::SafeAreaDetection::OnSafeAreaChanged(e).raise({{0, 0}, {1, 1}});
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(game::HintFor::failures(e).empty());
  EXPECT_FALSE(game::SoundManager::instance(e));
}

// What one engine's game left is not the next engine's: each starts from the values the app starts with.
TEST(SessionTest, ANewEngineStartsANewSession) {
  int calls = 0;
  {
    shelltest::ShellFixture f;
    leaveMarks(f.e, calls);
  }
  shelltest::ShellFixture f;
  expectAppStart(f.e, calls);
}

// A new session in the same engine drops what the game kept; scripts read the session of the engine that
// runs them under the names they always used (GameManager.SelectedLevel).
TEST(SessionTest, ANewSessionDropsWhatTheGameKeptAndScriptsReadTheCurrentOne) {
  shelltest::ShellFixture f;
  int calls = 0;
  leaveMarks(f.e, calls);
  const engine::TypeInfo* manager = engine::TypeRegistry::global().find("GameManager");
  ASSERT_TRUE(manager && manager->globalInstance);
  EXPECT_EQ(manager->field("SelectedLevel")->get(manager->globalInstance()).value, 4);
  const engine::TypeInfo* menu = engine::TypeRegistry::global().find("LoadingMenuScene");
  EXPECT_EQ(menu->field("sceneName")->get(nullptr).value, "TrayWashing");

  f.e.newSession();
  expectAppStart(f.e, calls);
  EXPECT_EQ(manager->field("SelectedLevel")->get(manager->globalInstance()).value, 1);
  EXPECT_EQ(menu->field("sceneName")->get(nullptr).value, "");
}

// A press taken in one engine is not the press of a new engine that is at the same frame number.
TEST(SessionTest, ANewEngineFindsTheBackKeyFree) {
  auto pressAndTake = [] {
    shelltest::ShellFixture f;
    f.frame();
    f.e.input().pushBackKey(true);
    f.frame();
    return game::BackKey::takeDown(f.e);
  };
  EXPECT_TRUE(pressAndTake());
  EXPECT_TRUE(pressAndTake());
}

}  // namespace
