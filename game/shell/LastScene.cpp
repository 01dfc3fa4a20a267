/*
 * Runs the closing scene: start passes the settings store to rememberProgress and schedules
 * ChangeAnimation by its registered name, which sets the text moving and brings up both buttons.
 * Each click handler leaves through LoadingMenuScene::HopTo, so the way out passes through the
 * "LoadingMenu" transition instead of loading the target directly.
 */
#include "game/shell/LastScene.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/runtime/Engine.h"
#include "game/shell/LoadingMenuScene.h"
#include "game/shell/SceneNames.h"
#include "game/state/GameManager.h"

namespace game {

namespace {
// Shared by invoke in start and the registration in describe: the delayed call finds its method by
// this string, so both must use the same one.
constexpr const char* kChangeAnimation = "ChangeAnimation";
constexpr const char* kTextClip = "TextMoving";
constexpr const char* kLeavingLog = "Leaving the finale";
}  // namespace

void LastScene::start() {
  GameManager::Instance(context())->rememberProgress(engine().settings());
  invoke(kChangeAnimation, kButtonsDelaySeconds);
}

void LastScene::ChangeAnimation() {
  engine::AnimationPlayer& player = Text->requireComponent<engine::AnimationPlayer>();
  player.selectClip(kTextClip);
  player.play();
  HomeButton->setActive(true);
  SelectionButton->setActive(true);
}

void LastScene::HomeButtonFunction() {
  engine::log(kLeavingLog);
  LoadingMenuScene::HopTo(scenes::kMainMenu);
}

void LastScene::SelectionButtonFunction() {
  engine::log(kLeavingLog);
  LoadingMenuScene::HopTo(scenes::kSelection);
}

void LastScene::describe(engine::TypeBuilder<LastScene>& t) {
  t.field("Text", &LastScene::Text)
      .field("HomeButton", &LastScene::HomeButton)
      .field("SelectionButton", &LastScene::SelectionButton);
  t.op(kChangeAnimation, &LastScene::ChangeAnimation)
      .op("HomeButtonFunction", &LastScene::HomeButtonFunction)
      .op("SelectionButtonFunction", &LastScene::SelectionButtonFunction);
}

}  // namespace game
