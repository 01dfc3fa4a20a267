// The mix under the limiter: loud clips that overlap come out below full scale, a quiet mix as it went in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/audio/MixLimiter.h"

namespace {

using engine::MixLimiter;

constexpr int kRate = 22050;
constexpr int kFrames = kRate / 2;  // half a second, stereo

struct Voice {
  float frequency;  // Hz
  float amplitude;  // of full scale, as the clip was made
  float volume;     // the source's volume
  int startFrame;
};

// A clip as the sound tool makes them: a tone with a soft start.
int16_t clipSample(const Voice& v, int frame) {
  const int t = frame - v.startFrame;
  if (t < 0) return 0;
  const float attack = std::min(1.0f, static_cast<float>(t) / 200.0f);
  const float x = std::sin(2 * 3.14159265f * v.frequency * static_cast<float>(t) / kRate);
  return static_cast<int16_t>(std::lround(32767 * v.amplitude * attack * x));
}

// What the mixer does with its voices: each scaled by its volume on the mixer's 0..128 steps (at the
// headroom), then summed with the sum cut off at full scale.
std::vector<int16_t> mix(const std::vector<Voice>& voices) {
  std::vector<int16_t> out(static_cast<size_t>(kFrames) * 2);
  for (int f = 0; f < kFrames; ++f) {
    int sum = 0;
    for (const Voice& v : voices) {
      const int steps = static_cast<int>(v.volume * MixLimiter::kHeadroom * 128 + 0.5f);
      sum += clipSample(v, f) * steps / 128;
    }
    const auto s = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
    out[static_cast<size_t>(f) * 2] = s;
    out[static_cast<size_t>(f) * 2 + 1] = s;
  }
  return out;
}

// The same voices summed at their full volume with nothing cut off: what a child should hear, in level.
std::vector<float> ideal(const std::vector<Voice>& voices) {
  std::vector<float> out(static_cast<size_t>(kFrames));
  for (int f = 0; f < kFrames; ++f)
    for (const Voice& v : voices) out[static_cast<size_t>(f)] += clipSample(v, f) * v.volume;
  return out;
}

TEST(MixLimiterTest, LoudSoundsOverlappingNeverReachFullScale) {
  // A jug pouring, the juicer and the toy box at once, each made near full scale, the last one starting
  // in the middle of the others.
  const std::vector<std::vector<Voice>> cases = {
      {{220, 0.95f, 1, 0}, {330, 0.9f, 1, 0}, {523, 0.9f, 1, 0}},
      {{180, 1, 1, 0}, {260, 1, 1, 100}, {410, 1, 0.9f, 2000}, {97, 1, 1, 4000}},
      {{440, 1, 1, 0}, {440, 1, 1, 0}},  // the same clip twice, in phase
  };
  for (size_t k = 0; k < cases.size(); ++k) {
    std::vector<int16_t> buffer = mix(cases[k]);
    MixLimiter limiter(kRate, 2);
    // The device hands the mix over in blocks of 512 frames.
    for (size_t at = 0; at < buffer.size(); at += 1024)
      limiter.process(buffer.data() + at, std::min<size_t>(1024, buffer.size() - at));
    int peak = 0, clipped = 0;
    for (int16_t s : buffer) {
      peak = std::max(peak, std::abs(static_cast<int>(s)));
      clipped += std::abs(static_cast<int>(s)) >= 32767;
    }
    EXPECT_EQ(clipped, 0) << "case " << k;
    EXPECT_LE(peak, static_cast<int>(32768 * MixLimiter::kCeiling) + 1) << "case " << k;
    // Turned down, not silenced: the mix still comes close to full scale.
    EXPECT_GT(peak, static_cast<int>(32767 * MixLimiter::kThreshold)) << "case " << k;
    EXPECT_LT(limiter.gain(), 1.0f) << "case " << k;
  }
}

TEST(MixLimiterTest, AQuietMixComesOutAsTheClipsWereMade) {
  const std::vector<std::vector<Voice>> cases = {
      {{440, 0.5f, 1, 0}},                          // one clip at half scale
      {{300, 0.3f, 0.8f, 0}, {520, 0.3f, 1, 500}},  // two quiet ones together
      {{660, 0.6f, 0.5f, 0}},                       // a loud clip on a source turned down
  };
  for (size_t k = 0; k < cases.size(); ++k) {
    std::vector<int16_t> buffer = mix(cases[k]);
    MixLimiter limiter(kRate, 2);
    limiter.process(buffer.data(), buffer.size());
    std::vector<float> want = ideal(cases[k]);
    float worst = 0;
    for (int f = 0; f < kFrames; ++f)
      worst = std::max(worst, std::fabs(buffer[static_cast<size_t>(f) * 2] - want[static_cast<size_t>(f)]));
    // Within the mixer's own rounding: its volume steps and the headroom's lost bits (well under 1 %).
    EXPECT_LT(worst, 0.01f * 32767) << "case " << k;
    EXPECT_FLOAT_EQ(limiter.gain(), 1.0f) << "case " << k;
  }
}

TEST(MixLimiterTest, AfterALoudMomentTheGainComesBackAndAnOddBlockIsSafe) {
  MixLimiter limiter(kRate, 2);
  std::vector<int16_t> loud(2048, 32767 / 2);  // at the headroom: twice full scale
  limiter.process(loud.data(), loud.size());
  EXPECT_LT(limiter.gain(), 0.6f);
  std::vector<int16_t> quiet(static_cast<size_t>(kRate), 1000);  // a second at a low level
  limiter.process(quiet.data(), quiet.size());
  EXPECT_FLOAT_EQ(limiter.gain(), 1.0f);
  EXPECT_EQ(quiet.back(), 4000);
  // A block that ends inside a frame leaves its last sample alone rather than reading past it.
  std::vector<int16_t> odd(3, 100);
  limiter.process(odd.data(), odd.size());
  EXPECT_EQ(odd[2], 100);
  limiter.process(nullptr, 0);
}

}  // namespace
