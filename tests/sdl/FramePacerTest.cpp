/*
 * Pins down the frame times the engine receives: between zero and a tenth of a second, with a
 * fixed nominal step whenever no earlier frame exists to measure from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/backend/sdl/FramePacer.h"

using engine::sdl::FramePacer;

TEST(FramePacer, FrameTimeIsClampedBeforeTheEngineSeesIt) {
  struct Case {
    double in;
    float out;
  } cases[] = {{0.016, 0.016f},
               {0.1, 0.1f},
               {0.5, 0.1f},
               {3600, 0.1f},
               {0, 0},
               {-0.02, 0},
               {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (auto& c : cases) EXPECT_FLOAT_EQ(FramePacer::clampFrameSeconds(c.in), c.out) << c.in;
}

TEST(FramePacer, TheFirstFrameAndTheFirstAfterAPauseAreNominal) {
  FramePacer pacer(0);
  EXPECT_FLOAT_EQ(pacer.beginFrame(), FramePacer::kNominalFrameSeconds);
  // This step comes from real elapsed time, so only its upper bound is predictable.
  EXPECT_LE(pacer.beginFrame(), FramePacer::kMaxFrameSeconds);
  pacer.restart();
  EXPECT_FLOAT_EQ(pacer.beginFrame(), FramePacer::kNominalFrameSeconds);
}
