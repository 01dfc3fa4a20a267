// Compiled as if it were a file of engine/core: the runtime sits above core, so this must not compile.
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
