#pragma once
// Frame time from SDL's performance counter, and a frame-rate cap for when vsync does not hold frames
// back (no vsync, or a display that does not block, as the offscreen driver).
#include <cstdint>

namespace engine::sdl {

class FramePacer {
 public:
  static constexpr float kMaxFrameSeconds = 0.1f;  // a longer stall must not launch physics or tweens
  static constexpr float kNominalFrameSeconds = 1.0f / 60.0f;

  /// `capSeconds`: the shortest frame allowed (0: no cap).
  explicit FramePacer(double capSeconds);

  /// Seconds since the previous call (the nominal frame the first time and after restart()), clamped.
  float beginFrame();
  /// Sleeps off what is left of the cap since the frame began.
  void endFrame();
  /// The next frame does not count the time spent paused.
  void restart() { started_ = false; }

  [[nodiscard]] static float clampFrameSeconds(double seconds);

 private:
  double cap_;
  uint64_t frequency_, frameStart_ = 0;
  bool started_ = false;
};

}  // namespace engine::sdl
