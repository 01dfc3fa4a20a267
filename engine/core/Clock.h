#pragma once
// Frame time, unscaled time, fixed steps and the time scale.
#include <cstdint>

namespace engine {

class Clock {
 public:
  static constexpr float kFixedStep = 0.02f;  // seconds of scaled time per physics step
  static constexpr float kMaxTimeScale = 100;
  static constexpr int kMaxStepsPerFrame = 10;

  /// Scaled seconds of this frame (kFixedStep inside a fixed step).
  [[nodiscard]] float deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
  [[nodiscard]] float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// Scaled seconds since start.
  [[nodiscard]] double time() const { return time_; }
  [[nodiscard]] double unscaledTime() const { return unscaledTime_; }
  [[nodiscard]] float timeScale() const { return timeScale_; }
  /// 0 freezes scaled time, tweens, delayed calls, timed sequences and physics. Kept within 0 to
  /// kMaxTimeScale (NaN counts as 0): an infinite scale would make every frame infinitely long.
  void setTimeScale(float s) { timeScale_ = !(s > 0) ? 0 : s > kMaxTimeScale ? kMaxTimeScale : s; }
  [[nodiscard]] float fixedDeltaTime() const { return kFixedStep; }
  [[nodiscard]] uint64_t frameCount() const { return frameCount_; }

  /// Starts a frame of `unscaledSeconds`; returns how many fixed steps are due.
  int beginFrame(float unscaledSeconds);
  void endFrame() { ++frameCount_; }
  void setInFixedStep(bool on) { inFixedStep_ = on; }

 private:
  float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
  double time_ = 0, unscaledTime_ = 0, fixedAccumulator_ = 0;
  uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
