/*
 * Turns the share of a tween's time that has passed into the share of the way covered, and maps
 * curves to and from their names. evaluateEase settles both ends itself, so curve sees a t
 * strictly between 0 and 1, or NaN never, and picks the formula from the small power and bounce
 * helpers. The name functions use the enum's value as an index into kNames, so the table and Ease
 * must keep the same order.
 */
#include "engine/time/Easing.h"

#include <array>
#include <cmath>

#include "engine/core/Math.h"

// The curves are the usual Penner ones (overshoot 1.70158 for Back, period 0.3 for Elastic), so that
// motions tuned against other tween libraries look the same here.

namespace engine {
namespace {

constexpr float kBack = 1.70158f;
// About 2.595: a larger overshoot for the in-out form, whose halves each cover half the way.
constexpr float kBackInOut = kBack * 1.525f;
// The formulas pass t * 10, so a sine period of 3 there is 0.3 of the tween.
constexpr float kElastic = 2 * kPi / 3;
constexpr float kElasticInOut = 2 * kPi / 4.5f;

float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// In, out and in-out forms of a power curve; multiplied out, since these run for every tween every frame.
float ipow(float x, int p) {
  float r = x;
  for (int i = 1; i < p; ++i) r *= x;
  return r;
}
float inPow(float t, int p) {
  return ipow(t, p);
}
float outPow(float t, int p) {
  return 1 - ipow(1 - t, p);
}
// The factor 2^(p-1) makes the halves meet at 0.5: for p = 3 the first half ends at 4 * 0.125.
float inOutPow(float t, int p) {
  return t < 0.5f ? ipow(2, p - 1) * ipow(t, p) : 1 - ipow(-2 * t + 2, p) / 2;
}

// Needs t within 0..1, as evaluateEase ensures: beyond 1 the circular curves would take the root
// of a negative number and give NaN.
float curve(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return inPow(t, 2);
    case Ease::OutQuad:
      return outPow(t, 2);
    case Ease::InOutQuad:
      return inOutPow(t, 2);
    case Ease::InCubic:
      return inPow(t, 3);
    case Ease::OutCubic:
      return outPow(t, 3);
    case Ease::InOutCubic:
      return inOutPow(t, 3);
    case Ease::InQuart:
      return inPow(t, 4);
    case Ease::OutQuart:
      return outPow(t, 4);
    case Ease::InOutQuart:
      return inOutPow(t, 4);
    case Ease::InQuint:
      return inPow(t, 5);
    case Ease::OutQuint:
      return outPow(t, 5);
    case Ease::InOutQuint:
      return inOutPow(t, 5);
    case Ease::InExpo:
      return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      return t < 0.5f ? (4 * t * t * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                      : ((2 * t - 2) * (2 * t - 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Ease::InElastic:
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * kElastic);
    case Ease::OutElastic:
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * kElastic) + 1;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2 + 1;
    case Ease::InBounce:
      return 1 - outBounce(1 - t);
    case Ease::OutBounce:
      return outBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
  }
  // Reached for a value outside the enum, which then runs linearly.
  return t;
}

// In the order of Ease; a new curve needs its name at the same position and a larger array size.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce"};

}  // namespace

float evaluateEase(Ease ease, float t) {
  // The endpoints are exact for every curve (the exponential ones miss them by 2^-10 otherwise), so a
  // finished tween sits exactly on its end value. NaN falls to the start.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  return curve(ease, t);
}

std::string_view easeName(Ease ease) {
  // A negative value turns into a huge index here, so the one bound check catches both sides.
  auto i = static_cast<size_t>(ease);
  return i < kNames.size() ? kNames[i] : std::string_view("Linear");
}

// The match is exact, case included: "inOutQuad" gives nullopt.
std::optional<Ease> easeFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Ease>(i);
  return std::nullopt;
}

}  // namespace engine
