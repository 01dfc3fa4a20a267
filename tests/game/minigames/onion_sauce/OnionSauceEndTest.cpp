// Onion sauce's end on the real scene file: once the stove is off the spoon lifts and leaves over 1 s, and
// only then the play button shows with the success sparkle. The playthroughs press through the end
// without looking at the sparkle, so it is checked here.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEffect.h"
#include "game/minigames/onion_sauce/OnionSauce.h"
#include "game/minigames/onion_sauce/SceneDriver.h"

namespace onion_sauce_end {

TEST(OnionSauceEndTest, TheStoveOffSendsTheSpoonAwayForOneSecondThenShowsPlayWithTheSparkle) {
  chain2test::SceneDriver d("OnionSauce");
  ASSERT_TRUE(d.loaded);
  auto& scene = *d.e.world().findComponent<game::OnionSauce>();
  scene.RedButtonFunction();
  d.advance(0.9f);
  EXPECT_FALSE(scene.Playbutton->activeSelf()) << "the spoon's two 0.5 s moves come first";
  EXPECT_FALSE(scene.Particle1->isPlaying());
  d.advance(0.2f);
  EXPECT_TRUE(scene.Playbutton->activeSelf());
  EXPECT_TRUE(scene.Particle1->isPlaying());
  EXPECT_TRUE(d.played("PlayEffect", "WoringComplete"));
}

}  // namespace onion_sauce_end
