// Compiled as if it were a file of engine/render: physics and core sit below it, so this compiles (it
// shows the two failing checks fail for the include, not for the command).
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
