#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationPlayer.h"
#include "game/shell/LastScene.h"

namespace {

TEST(LastSceneTest, TheButtonsAndTheTextClipComeTogetherAfterTheDelayAndBothButtonsHop) {
  shelltest::ShellFixture f;
  engine::SceneObject* text = f.e.world().createObject("Text");
  auto* player = text->addComponent<engine::AnimationPlayer>();
  player->clips = {f.e.assets().get<engine::AnimationClip>("TextMoving")};
  player->playOnStart = false;
  engine::SceneObject* home = f.e.world().createObject("HomeButon");
  engine::SceneObject* selection = f.e.world().createObject("SelectionButton");
  home->setActive(false);
  selection->setActive(false);
  auto* finale = f.e.world().createObject("Manager")->addComponent<game::LastScene>();
  finale->Text = text;
  finale->HomeButton = home;
  finale->SelectionButton = selection;

  f.advance(1.55f);
  EXPECT_FALSE(home->activeSelf());
  EXPECT_FALSE(player->isPlaying());
  f.advance(0.1f);
  EXPECT_TRUE(home->activeSelf());
  EXPECT_TRUE(selection->activeSelf());
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->currentClipName(), "TextMoving");

  finale->SelectionButtonFunction();
  EXPECT_EQ(game::LoadingMenuScene::sceneName(engine::Context::current()), "SelectionScene");
  finale->HomeButtonFunction();
  EXPECT_EQ(game::LoadingMenuScene::sceneName(engine::Context::current()), "MainMenu");
  EXPECT_TRUE(f.logged("Leaving the finale"));
  EXPECT_TRUE(f.soundOps().empty());  // neither button plays a click
}

}  // namespace
