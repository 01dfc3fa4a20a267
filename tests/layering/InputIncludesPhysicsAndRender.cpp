// Compiled as if it were a file of engine/input: input builds on core, physics and render, so this
// compiles (it shows the failing checks fail for the include, not for the command).
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
