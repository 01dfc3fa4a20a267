#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ClockTest, TimeScaleStaysWithinItsRangeAndAFrameAlwaysEnds) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::pair<float, float> scales[] = {{inf, engine::Clock::kMaxTimeScale},
                                            {1e30f, engine::Clock::kMaxTimeScale},
                                            {nan, 0},
                                            {-inf, 0},
                                            {-2, 0},
                                            {0.5f, 0.5f}};
  for (auto [asked, kept] : scales) {
    engine::Clock c;
    c.setTimeScale(asked);
    EXPECT_EQ(c.timeScale(), kept) << asked;
    // A frame of any length returns (it used to count steps of an infinite accumulator for ever).
    EXPECT_LE(c.beginFrame(1.0f / 60), engine::Clock::kMaxStepsPerFrame);
    EXPECT_TRUE(std::isfinite(c.time()));
  }
  engine::Clock c;
  for (float dt : {inf, nan, -1.0f, 1e30f}) {
    EXPECT_LE(c.beginFrame(dt), engine::Clock::kMaxStepsPerFrame) << dt;
    EXPECT_TRUE(std::isfinite(c.time())) << dt;
  }
  // Ordinary frames still take exactly one step per 0.02 s.
  engine::Clock steady;
  int steps = 0;
  for (int i = 0; i < 50; ++i) steps += steady.beginFrame(0.02f);
  EXPECT_EQ(steps, 50);
  EXPECT_EQ(steady.beginFrame(0.5f), 10);  // a stall drops what is beyond ten steps
  EXPECT_EQ(steady.beginFrame(0.02f), 1);
}

}  // namespace
