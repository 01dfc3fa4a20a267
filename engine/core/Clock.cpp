#include "engine/core/Clock.h"

#include <cmath>

namespace engine {

int Clock::beginFrame(float unscaledSeconds) {
  if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0) unscaledSeconds = 0;
  unscaledDeltaTime_ = unscaledSeconds;
  deltaTime_ = unscaledSeconds * timeScale_;
  unscaledTime_ += unscaledSeconds;
  time_ += deltaTime_;
  fixedAccumulator_ += deltaTime_;
  // A small epsilon so that 0.02 s frames take exactly one step despite rounding.
  double due = std::floor((fixedAccumulator_ + 1e-7) / kFixedStep);
  // Never spiral after a long stall (a debugger, a hidden window): what is beyond 10 steps is dropped.
  if (due > kMaxStepsPerFrame) {
    fixedAccumulator_ = std::fmod(fixedAccumulator_ + 1e-7, static_cast<double>(kFixedStep)) - 1e-7;
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    return kMaxStepsPerFrame;
  }
  int steps = due > 0 ? static_cast<int>(due) : 0;
  fixedAccumulator_ -= steps * static_cast<double>(kFixedStep);
  return steps;
}

}  // namespace engine
