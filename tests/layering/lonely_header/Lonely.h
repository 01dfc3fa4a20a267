#pragma once

// A header of a layer on core that reaches up into the runtime. No file of its layer includes it, so
// only compiling it alone finds the include.
#include "engine/runtime/Engine.h"

namespace lonely {
inline bool running(const engine::Engine& e) {
  return true;
}
}  // namespace lonely
