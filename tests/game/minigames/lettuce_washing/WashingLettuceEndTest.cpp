// Lettuce washing's end on the real scene file: with the last leaf sorted the bowl, the dustbin and the
// tray slide for 1.4 s, then the play button shows with the winning sparkle. The playthroughs press
// through the end without looking at the sparkle, so it is checked here.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEffect.h"
#include "game/minigames/lettuce_washing/WashingLettuce.h"
#include "game/minigames/onion_sauce/SceneDriver.h"

namespace lettuce_washing_end {

TEST(WashingLatusEndTest, TheLastLeafClearsTheStageInOnePointFourSecondsThenPlayWithTheSparkle) {
  chain2test::SceneDriver d("WashingLatus");
  ASSERT_TRUE(d.loaded);
  auto& scene = *d.e.world().findComponent<game::WashingLettuce>();
  for (auto& leaf : scene.LettuceLeaf) leaf->setActive(false);
  scene.RemoveDustbinAndTray();
  d.advance(1.3f);
  EXPECT_FALSE(scene.PlayButton->activeSelf());
  EXPECT_FALSE(scene.WinningParticle1->isPlaying());
  d.advance(0.2f);
  EXPECT_TRUE(scene.PlayButton->activeSelf());
  EXPECT_TRUE(scene.WinningParticle1->isPlaying());
  EXPECT_TRUE(d.played("PlayEffect", "WoringComplete"));
}

}  // namespace lettuce_washing_end
