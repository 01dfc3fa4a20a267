/*
 * Steps an emitter through engine frames of chosen length and checks its particle counts, its
 * playing state and the sprites it hands to the draw list. The tests share one setup helper whose
 * rate, burst, lifetime and duration make the counts easy to work out by hand. Engines get a fixed
 * seed, so the random launch values repeat from run to run.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

ParticleEffect* makeEffect(Engine& e) {
  auto* fx = e.world().createObject("fx")->addComponent<ParticleEffect>();
  fx->rateOverTime = 4;
  fx->burstCount = 5;
  fx->lifetime = 2;
  fx->duration = 1;
  fx->gravity = 9.8f;
  fx->startSpeedMin = 1;
  fx->startSpeedMax = 3;
  fx->spreadAngle = 90;
  return fx;
}

std::vector<Vec2> positionsAfter(uint32_t seed, int frames) {
  Engine e({.contentDir = {}, .settingsFile = {}, .seed = seed});
  auto* fx = makeEffect(e);
  for (int i = 0; i < frames; ++i) e.frame(0.25f);
  std::vector<Vec2> out;
  for (const auto& p : fx->particles()) out.push_back(p.position);
  return out;
}

TEST(ParticleEffect, EmitsBurstAndRateDeterministicallyForASeed) {
  auto a = positionsAfter(7, 3);
  EXPECT_EQ(a.size(), 8u);  // the burst of 5, then 4 per second for 0.75 s
  EXPECT_EQ(a, positionsAfter(7, 3));
  EXPECT_NE(a, positionsAfter(8, 3));
  // The first second gives 5 + 4, the next quarter second 5 + 1.
  EXPECT_EQ(positionsAfter(7, 5).size(), 15u);  // the second cycle starts with its own burst
}

TEST(ParticleEffect, OneShotStopsEmittingAndEndsWhenItsParticlesDie) {
  Engine e({.contentDir = {}, .settingsFile = {}, .seed = 1});
  auto* fx = makeEffect(e);
  fx->loop = false;
  for (int i = 0; i < 4; ++i) e.frame(0.25f);
  // Four frames reach the 1 s duration: 5 from the burst plus 4 from the rate make 9. Emission is
  // over, but isPlaying stays true while particles live.
  EXPECT_FALSE(fx->isEmitting());
  EXPECT_TRUE(fx->isPlaying());
  EXPECT_EQ(fx->particleCount(), 9u);
  // Nine more frames are 2.25 s, longer than the 2 s life of the last particle.
  for (int i = 0; i < 9; ++i) e.frame(0.25f);
  EXPECT_EQ(fx->particleCount(), 0u);
  EXPECT_FALSE(fx->isPlaying());

  fx->play();
  e.frame(0.25f);
  EXPECT_EQ(fx->particleCount(), 6u);
}

TEST(ParticleEffect, StopKeepsLiveParticlesAndTimeScaleZeroFreezes) {
  Engine e({.contentDir = {}, .settingsFile = {}, .seed = 1});
  auto* fx = makeEffect(e);
  e.frame(0.1f);
  fx->stop();
  // After stop() the effect no longer counts as playing although its particles are still alive,
  // unlike a one-shot that ran out.
  EXPECT_FALSE(fx->isPlaying());
  size_t count = fx->particleCount();
  std::vector<ParticleEffect::Particle> before = fx->particles();
  e.clock().setTimeScale(0);
  e.frame(0.1f);
  ASSERT_EQ(fx->particleCount(), count);
  EXPECT_EQ(fx->particles()[0].position, before[0].position);
  e.clock().setTimeScale(1);
  e.frame(0.1f);
  EXPECT_EQ(fx->particleCount(), count);
  EXPECT_NE(fx->particles()[0].position, before[0].position);

  // Hiding the effect removes what it showed; showing it again plays it from the start.
  fx->object().setActive(false);
  EXPECT_EQ(fx->particleCount(), 0u);
  fx->object().setActive(true);
  EXPECT_TRUE(fx->isPlaying());
}

TEST(ParticleEffect, DrawsParticlesAsSizedTintedSprites) {
  Engine e({.contentDir = {}, .settingsFile = {}, .seed = 1});
  auto* fx = makeEffect(e);
  fx->rateOverTime = 0;
  fx->burstCount = 2;
  fx->loop = false;
  fx->startSize = 0.5f;
  fx->endSize = 1.5f;
  fx->startColor = {1, 0.5f, 0, 1};
  fx->endColor = {1, 1, 1, 0};
  e.frame(0.1f);
  e.frame(1.0f);  // half of the 2 s life
  DrawList list;
  e.render().collect(list);
  ASSERT_EQ(list.sprites.size(), 2u);
  const DrawSprite& d = list.sprites[0];
  // Size runs from 0.5 to 1.5, so at age 1 of 2 it is 0.5 + 0.5 * 1 = 1.
  EXPECT_NEAR(d.scale.x, 1.0f, 1e-5);  // no sprite: a unit square sized to the particle
  EXPECT_NEAR(d.color.g, 0.5f, 1e-5);
  EXPECT_NEAR(d.color.a, 0.5f, 1e-5);
}

}  // namespace
