#pragma once
// What keeps overlapping sounds from clipping. Every voice is mixed at a fixed headroom below its own
// volume (kHeadroom), so several loud clips sum below full scale before anything is cut off; the limiter
// runs on the finished mix, gives the headroom back (a quiet mix comes out as the clips were made) and,
// where the sum would go past its threshold, turns the whole mix down smoothly instead of flattening the
// peaks: a gain that follows the loudest recent sample at once and lets go over a few tens of
// milliseconds, bent so the output never reaches full scale.
#include <cstddef>
#include <cstdint>

namespace engine {

class MixLimiter {
 public:
  /// The share of its volume every voice is mixed at.
  static constexpr float kHeadroom = 0.25f;
  /// Of full scale: below it the mix passes unchanged.
  static constexpr float kThreshold = 0.7f;
  /// Of full scale: the loudest the mix ever comes out.
  static constexpr float kCeiling = 0.95f;

  /// `rate` is the device's sample rate (frames per second), `channels` the samples per frame.
  MixLimiter(int rate, int channels);

  /// Processes interleaved signed 16-bit samples in place (the mixer's buffer after every voice is in).
  void process(int16_t* samples, size_t count);

  /// The gain the limiter applies right now (1: none), after the headroom is given back.
  [[nodiscard]] float gain() const { return gain_; }
  /// Forgets the recent peak (the device was restarted).
  void reset();

 private:
  // One frame, its samples already scaled back to full level: the gain for it.
  float gainFor(float peak);

  int channels_;
  float release_;  // per frame, how much of the remembered peak is kept
  float envelope_ = 0;
  float gain_ = 1;
};

}  // namespace engine
