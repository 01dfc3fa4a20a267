/*
 * Runs fill, fade and colour tweens on real UI components by stepping whole frames, and checks
 * their values midway, at the end and after the target is destroyed.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/time/TweenManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace {

class UiTweensTest : public ::testing::Test, public uitest::UiFixture {
 protected:
  // Rounds to the nearest frame count at 60 per second: 1.1 becomes 66 frames.
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) frame();
  }
};

TEST_F(UiTweensTest, FillAndFadeTweensReachTheirEndAndDieWithTheImage) {
  auto* bar = rect("fillBar", {0, 0}, {400, 40})->addComponent<engine::Image>();
  auto* label = rect("Label", {0, 100}, {400, 40})->addComponent<engine::Text>();
  bar->setFillAmount(0);
  bool done = false;
  engine::tween::fillTo(*bar, 0.5f, 2).ease(engine::Ease::Linear).onComplete([&] { done = true; });
  engine::tween::fadeTo(*label, 0, 1).ease(engine::Ease::Linear);
  seconds(1);
  // Halfway through a linear two-second tween from 0 to 0.5.
  EXPECT_NEAR(bar->fillAmount(), 0.25f, 0.01f);
  EXPECT_NEAR(label->color.a, 0.0f, 0.02f);
  // The extra tenth carries the total past two seconds, so completion does not hang on rounding.
  seconds(1.1f);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
  EXPECT_TRUE(done);

  // Past 1 the image keeps the fill at 1; a gone image ends its tween without a word.
  engine::tween::fillTo(*bar, 3, 1).ease(engine::Ease::Linear);
  seconds(1.1f);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
  engine::tween::colorTo(*bar, {0, 0, 0, 1}, 1);
  e.world().destroy(&bar->object());
  seconds(1.1f);
  EXPECT_EQ(e.tweens().activeCount(), 0u);
}

}  // namespace
