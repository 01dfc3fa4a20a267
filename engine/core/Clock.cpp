#include "engine/core/Clock.h"

namespace engine {

int Clock::beginFrame(float unscaledSeconds) {
  unscaledDeltaTime_ = unscaledSeconds;
  deltaTime_ = unscaledSeconds * timeScale_;
  unscaledTime_ += unscaledSeconds;
  time_ += deltaTime_;
  fixedAccumulator_ += deltaTime_;
  int steps = 0;
  // A small epsilon so that 0.02 s frames take exactly one step despite rounding.
  while (fixedAccumulator_ + 1e-7 >= kFixedStep) {
    fixedAccumulator_ -= kFixedStep;
    ++steps;
  }
  // Never spiral after a long stall (a debugger, a hidden window): drop what is beyond 10 steps.
  if (steps > 10) steps = 10;
  return steps;
}

}  // namespace engine
