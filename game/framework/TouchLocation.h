#pragma once
// A finger and the object it holds, for pickers that follow several touches.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

struct TouchLocation {
  int touchId;
  engine::Ref<engine::SceneObject> interactableObject;

  TouchLocation(int touchId, engine::SceneObject* interactableObject)
      : touchId(touchId), interactableObject(interactableObject) {}
};

}  // namespace game
