#include "engine/core/EngineTypes.h"

namespace engine {

void registerPhysicsTypes() {}

}  // namespace engine
