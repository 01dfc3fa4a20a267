// Compiled as if it were a file of engine/physics: physics builds on core alone, and render is beside it
// (both sit on core), so this must not compile.
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
