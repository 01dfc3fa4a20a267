/*
 * Checks the easing functions as pure number tables, without an engine. One test holds the listed
 * curves to shared rules at and beyond both ends and to a name that can be looked up again; the
 * other compares chosen points with the well-known formulas and tests the mirror symmetry of
 * in-out curves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/time/Easing.h"

using engine::Ease;

namespace {

// Kept by hand: a new curve is covered only once it is added to this list.
constexpr Ease kAll[] = {
    Ease::Linear,     Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,  Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,  Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,  Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce};

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndKeepsItsName) {
  for (Ease e : kAll) {
    SCOPED_TRACE(std::string(engine::easeName(e)));
    // Compared exactly, so a curve whose plain formula misses an end, such as 2^-10 for InExpo at
    // 0, still has to give 0 and 1 there.
    EXPECT_EQ(engine::evaluateEase(e, 0), 0.0f);
    EXPECT_EQ(engine::evaluateEase(e, 1), 1.0f);
    // Out of range and NaN clamp rather than extrapolate.
    EXPECT_EQ(engine::evaluateEase(e, -0.5f), 0.0f);
    EXPECT_EQ(engine::evaluateEase(e, 2), 1.0f);
    EXPECT_EQ(engine::evaluateEase(e, std::nan("")), 0.0f);
    // Continuous near both ends: no curve jumps to its endpoint (the circular ones are steep there).
    EXPECT_NEAR(engine::evaluateEase(e, 0.001f), 0.0f, 0.05f);
    // The tolerance just fits the circular curves: OutCirc at 0.001 is sqrt(1 - 0.999^2), about
    // 0.045, and InCirc mirrors that here.
    EXPECT_NEAR(engine::evaluateEase(e, 0.999f), 1.0f, 0.05f);
    EXPECT_EQ(engine::easeFromName(engine::easeName(e)), e);
  }
  EXPECT_FALSE(engine::easeFromName("OutWobble").has_value());
  EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

TEST(Easing, MidpointsMatchTheStandardCurves) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // InBack dips below 0 and OutElastic passes 1 on the way, so results between the ends must not
  // be clamped. InOutQuad at 0.25 is 2 * 0.25^2 = 0.125.
  const Case cases[] = {
      {Ease::Linear, 0.5f, 0.5f},        {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},    {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutSine, 0.5f, 0.5f},     {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InExpo, 0.5f, 0.03125f},    {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f}, {Ease::OutElastic, 0.1f, 1.25f},
      {Ease::InOutExpo, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::easeName(c.ease)));
    EXPECT_NEAR(engine::evaluateEase(c.ease, c.t), c.expected, 1e-4f);
  }
  // Symmetric in-out curves mirror around the middle.
  for (Ease e : {Ease::InOutCubic, Ease::InOutCirc, Ease::InOutBack, Ease::InOutBounce, Ease::InOutElastic}) {
    SCOPED_TRACE(std::string(engine::easeName(e)));
    EXPECT_NEAR(engine::evaluateEase(e, 0.3f) + engine::evaluateEase(e, 0.7f), 1.0f, 1e-4f);
  }
}

}  // namespace
