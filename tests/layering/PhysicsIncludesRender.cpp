// Compiled as if it were a file of engine/physics: render sits above physics, so this must not compile.
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
