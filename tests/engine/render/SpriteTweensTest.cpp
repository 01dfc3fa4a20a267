/*
 * Runs colour and alpha tweens on two sprite renderers and checks the values midway and at the
 * end. Frames are 0.25 s, so a 0.5 s tween needs one uncounted frame and two counted ones.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteTweens.h"
#include "engine/runtime/Engine.h"

using namespace engine;

TEST(SpriteTweens, FadeAndColourToAndFrom) {
  Engine e({.contentDir = {}, .settingsFile = {}, .seed = 1});
  auto* sr = e.world().createObject("leaf")->addComponent<SpriteRenderer>();
  auto* other = e.world().createObject("sign")->addComponent<SpriteRenderer>();
  fadeTo(*sr, 0, 0.5f).ease(Ease::Linear);
  colorFrom(*other, {1, 0, 0, 1}, 0.5f).ease(Ease::Linear);
  EXPECT_EQ(other->color, (Color{1, 0, 0, 1}));  // a "from" tween applies its start at once
  e.frame(0.25f);                                // tweens count from the frame after they were made
  e.frame(0.25f);
  EXPECT_NEAR(sr->color.a, 0.5f, 1e-4);
  // A fade must leave the other channels alone.
  EXPECT_EQ(sr->color.r, 1);
  EXPECT_NEAR(other->color.g, 0.5f, 1e-4);
  e.frame(0.25f);
  EXPECT_NEAR(sr->color.a, 0, 1e-4);
  EXPECT_EQ(other->color, Color::white());

  colorTo(*sr, {0, 0, 1, 1}, 0.5f);
  // Alpha drops to 0 at once and runs back to the 1 it had before.
  fadeFrom(*other, 0, 0.5f);
  EXPECT_EQ(other->color.a, 0);
  for (int i = 0; i < 3; ++i) e.frame(0.25f);
  EXPECT_EQ(sr->color, (Color{0, 0, 1, 1}));
  EXPECT_NEAR(other->color.a, 1, 1e-4);
}
