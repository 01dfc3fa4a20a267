// The layer's one source file: it does not include Lonely.h, so building the layer's library compiles.
#include "engine/core/Log.h"

namespace lonely {
void say() {
  engine::log("lonely");
}
}  // namespace lonely
