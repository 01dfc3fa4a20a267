/*
 * Checks that the splash curtain plays its opening clip in its first frame, although the player
 * has playOnStart off and lists the closing clip first, and that CloseSplash() then switches to
 * the closing clip.
 */
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationPlayer.h"
#include "game/shell/SplashController.h"

namespace {

TEST(SplashControllerTest, TheCurtainOpensWhenItsSceneStartsAndClosesOnRequest) {
  shelltest::ShellFixture f;
  engine::SceneObject* curtain = f.e.world().createObject("Splash");
  f.e.world().createObject("Left", curtain);
  f.e.world().createObject("Right", curtain);
  auto* player = curtain->addComponent<engine::AnimationPlayer>();
  auto open = f.e.assets().get<engine::AnimationClip>("SplashOpen");
  auto close = f.e.assets().get<engine::AnimationClip>("SplashClose");
  ASSERT_TRUE(open && close);
  player->clips = {close, open};  // the default state is not the one that must play first
  player->playOnStart = false;
  auto* splash = curtain->addComponent<game::SplashController>();
  splash->openingAnimation = open;
  splash->closingAnimation = close;
  // The instance is available as soon as the component is added, before any frame has run its
  // start.
  EXPECT_EQ(game::SplashController::instance(engine::Context::current()).get(), splash);
  f.frame();
  EXPECT_EQ(player->currentClipName(), "SplashOpen");
  // The clip changes within the call, so no frame is needed before the check.
  game::SplashController::instance(engine::Context::current())->CloseSplash();
  EXPECT_EQ(player->currentClipName(), "SplashClose");
}

}  // namespace
