#include "engine/audio/MixLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kReleaseSeconds = 0.08f;
constexpr float kFullScale16 = 32768.0f;
}  // namespace

MixLimiter::MixLimiter(int rate, int channels) : channels_(std::max(channels, 1)) {
  const float frames = std::max(1.0f, static_cast<float>(std::max(rate, 1)) * kReleaseSeconds);
  release_ = std::exp(-1.0f / frames);
}

void MixLimiter::reset() {
  envelope_ = 0;
  gain_ = 1;
}

float MixLimiter::gainFor(float peak) {
  envelope_ = std::max(peak, envelope_ * release_);
  if (envelope_ <= kThreshold) return gain_ = 1;
  // Above the threshold the level bends towards the ceiling without reaching it: the envelope is never
  // below the frame's own peak, so the frame comes out below full scale too.
  const float room = kCeiling - kThreshold;
  const float target = kThreshold + room * std::tanh((envelope_ - kThreshold) / room);
  return gain_ = target / envelope_;
}

void MixLimiter::process(int16_t* samples, size_t count) {
  const float makeUp = 1 / kHeadroom;
  const size_t step = static_cast<size_t>(channels_);
  for (size_t i = 0; i + step <= count; i += step) {
    float peak = 0;
    for (size_t c = 0; c < step; ++c)
      peak = std::max(peak, std::fabs(static_cast<float>(samples[i + c]) / kFullScale16 * makeUp));
    const float g = gainFor(peak) * makeUp;
    for (size_t c = 0; c < step; ++c) {
      const float v = std::round(static_cast<float>(samples[i + c]) * g);
      samples[i + c] = static_cast<int16_t>(std::clamp(v, -32767.0f, 32767.0f));
    }
  }
}

}  // namespace engine
