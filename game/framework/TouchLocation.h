#pragma once
// A finger and the object it holds, for pickers that follow several touches.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

struct TouchLocation {
  int touchId;
  engine::Ref<engine::SceneObject> intertableObject;

  TouchLocation(int touchId, engine::SceneObject* intertableObject)
      : touchId(touchId), intertableObject(intertableObject) {}
};

}  // namespace game
