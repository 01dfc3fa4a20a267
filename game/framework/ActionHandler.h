#pragma once
// Per-object callbacks for the TouchController's picker: code that wants to know when its object is
// pressed, dragged or released assigns them. An action nobody assigned does nothing.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class ActionHandler : public engine::Component {
 public:
  bool isDraggable = false;  // the drag action is called while the pointer is held

  std::function<void()> onPress, onDrag, onRelease;

  void press() const {
    if (onPress) onPress();
  }
  void drag() const {
    if (onDrag) onDrag();
  }
  void release() const {
    if (onRelease) onRelease();
  }

  static void describe(engine::TypeBuilder<ActionHandler>& t) {
    t.field("isDraggable", &ActionHandler::isDraggable);
  }
};

}  // namespace game
