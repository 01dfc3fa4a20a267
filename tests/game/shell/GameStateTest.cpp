/*
 * Checks that game state kept outside a single engine does not leak from one test into the next.
 * The first test changes static values and event lists, resets them and looks at them again; the
 * second runs the same back-key press in two engines, one after the other.
 */
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "engine/input/Input.h"
#include "game/framework/CameraController.h"
#include "game/framework/Interactable.h"
#include "game/framework/ItemMover.h"
#include "game/framework/MainScript.h"
#include "game/framework/TouchController.h"
#include "game/services/RewardedVideo.h"
#include "game/services/SafeAreaDetection.h"
#include "game/services/ServerIconAD.h"
#include "game/shell/BackKey.h"
#include "game/shell/HintFor.h"

namespace {

// The values a test leaves behind are not the next test's: every one is back to its app-start value.
TEST(GameStateTest, TheResetPutsBackWhatAnEarlierTestLeft) {
  testsupport::resetGameState();
  game::ServerIconAD::iconServerOverride = "http://127.0.0.1:1/icons";
  int calls = 0;
  // The handler holds a reference to this test's local counter, so if it stayed registered, a
  // later raise would write to a variable that is gone.
  game::SafeAreaDetection::OnSafeAreaChanged.add([&](const engine::Rect&) { ++calls; });
  game::HintFor::checking = true;
  game::HintFor::failures.push_back("Scene: hint");
  game::RewardedVideo::adUnitId = "unit";
  game::Loading::hopOrigin = "BugerCutting";
  game::LoadingMenuScene::hopOrigin = "BugerCutting";
  game::CameraController::stop = game::TouchController::IsStop = true;
  game::MainScript::TouchMoved.add([&](const engine::PointerEvent&) { ++calls; });
  game::MainScript::maxHeightFromCenter = 3;
  game::Interactable::enabledItems.emplace_back();

  testsupport::resetGameState();
  EXPECT_FALSE(game::ServerIconAD::iconServerOverride.has_value());
  EXPECT_TRUE(game::SafeAreaDetection::OnSafeAreaChanged.empty());
  // Raising the event proves the handler is really detached: calls would be 1 if it still ran.
  game::SafeAreaDetection::OnSafeAreaChanged.raise({{0, 0}, {1, 1}});
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(game::HintFor::checking);
  EXPECT_TRUE(game::HintFor::failures.empty());
  EXPECT_TRUE(game::RewardedVideo::adUnitId.empty());
  EXPECT_TRUE(game::Loading::hopOrigin.empty());
  EXPECT_TRUE(game::LoadingMenuScene::hopOrigin.empty());
  EXPECT_FALSE(game::CameraController::stop || game::TouchController::IsStop);
  game::MainScript::TouchMoved.raise({});
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(game::MainScript::maxHeightFromCenter, 0);
  EXPECT_TRUE(game::Interactable::enabledItems.empty());
}

// A press taken in one engine is not the press of a new engine that is at the same frame number.
TEST(GameStateTest, ANewEngineFindsTheBackKeyFree) {
  // The fixture lives only inside the lambda, so each call builds a new engine and runs the same
  // two frames; the second press is therefore taken at the same frame number as the first.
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
