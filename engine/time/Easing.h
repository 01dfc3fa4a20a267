#pragma once
// Easing curves for tweens: each maps the share of a tween's duration that has passed (0..1) to the share
// of the way from the start value to the end value. Every curve gives exactly 0 at 0 and exactly 1 at 1;
// Back and Elastic overshoot in between.
#include <optional>
#include <string_view>

namespace engine {

// clang-format off: one family per line reads better than one name per line.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};
// clang-format on

/// What a tween uses when nobody names an easing: a quadratic ease-out.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The curve at `t`; t is clamped to 0..1.
[[nodiscard]] float evaluateEase(Ease ease, float t);

/// The curve's name as written here ("InOutQuad"), and back; nullopt for an unknown name.
[[nodiscard]] std::string_view easeName(Ease ease);
[[nodiscard]] std::optional<Ease> easeFromName(std::string_view name);

}  // namespace engine
