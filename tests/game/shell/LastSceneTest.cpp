#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ShellTestSupport.h"
#include "engine/core/World.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/Camera.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/UiSystem.h"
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

namespace {

// The finale's ribbon swings and grows a little as it comes in; at every shape of screen, all the way
// through, it stays clear of the banner strip across the top.
TEST(LastSceneTest, TheRibbonStaysClearOfTheBannerAtEveryShape) {
  struct Shape {
    int w, h;
  };
  for (Shape s : {Shape{1920, 1080}, Shape{2400, 1080}, Shape{1280, 720}, Shape{1024, 768}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    shelltest::ShellFixture f;
    ASSERT_TRUE(f.e.scenes().loadBuildList());
    f.e.camera().setScreenSize(static_cast<float>(s.w), static_cast<float>(s.h));
    ASSERT_TRUE(
        f.e.scenes().loadNow("MainMenu"));  // the advertising facade, with its banner, lives from here
    f.frame();
    ASSERT_TRUE(f.e.scenes().loadNow("LastScene"));
    f.frame();
    engine::SceneObject* banner = f.e.world().find("HouseBanner");
    engine::SceneObject* ribbon = f.e.world().find("Text");
    ASSERT_TRUE(banner && ribbon);
    banner->setActive(true);
    f.frame();
    auto strip = f.e.ui().screenRect(*banner);
    ASSERT_TRUE(strip);
    float closest = 1e9f;
    for (int i = 0; i < 6 * 60; ++i) {
      f.frame();
      auto r = f.e.ui().screenRect(*ribbon);
      if (!r || r->size().x <= 0) continue;
      // The rectangle turned by the ribbon's swing reaches this far above and below its centre.
      const float a = ribbon->transform().localEulerAngles().z * 3.14159265f / 180;
      const float reach = r->size().y / 2 * std::abs(std::cos(a)) + r->size().x / 2 * std::abs(std::sin(a));
      const float centre = (r->min.y + r->max.y) / 2;
      // The gap between the ribbon's extent and the strip, on whichever side of it the ribbon lies.
      const float gap = std::max(strip->min.y - (centre + reach), (centre - reach) - strip->max.y);
      closest = std::min(closest, gap);
    }
    EXPECT_GT(closest, 0) << "the ribbon tucks under the banner";
  }
}

}  // namespace
