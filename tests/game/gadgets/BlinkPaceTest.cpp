// A blinking star's pace: it holds each state for a random time of up to 1 s, so over half a minute it
// changes often but nowhere near every frame. A faster or slower blink shows no error anywhere else.
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "game/framework/RoomTestSupport.h"
#include "game/gadgets/BlinkEffect.h"

namespace blink_pace {

class BlinkPaceTest : public roomtest::RoomFixture {};

TEST_F(BlinkPaceTest, AStarChangesAboutTwiceASecondNeitherFrozenNorFlickering) {
  engine::SpriteRenderer* star = nullptr;
  build([&] {
    roomtest::SceneObject* o = e.world().createObject("Star");
    star = o->addComponent<engine::SpriteRenderer>();
    o->addComponent<game::BlinkEffect>();
  });
  int changes = 0;
  float alpha = star->color.a;
  for (int i = 0; i < 30 * 60; ++i) {
    frame();
    if (star->color.a != alpha) ++changes;
    alpha = star->color.a;
  }
  // Two blink sequences run (one from the enabling, one from the start), each changing on average every
  // half second: some 60 to 120 changes. A hold of up to a tenth of a second would give hundreds.
  EXPECT_GT(changes, 30);
  EXPECT_LT(changes, 200);
}

}  // namespace blink_pace
