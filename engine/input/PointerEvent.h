#pragma once
// What a handler learns about a finger: which one, where on the screen and where in the world.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

struct PointerEvent {
  int pointerId = 0;  // the finger (the mouse is 0); stable from its press to its lift
  Vec2 screen;        // pixels, origin bottom-left, y up
  Vec2 world;         // the main camera's world point under it, taken when the event was made
  /// On a press: the press target drawn on top under the finger (PointerRouter::addPressTarget), or
  /// none. Only that target reacts to the press.
  Ref<Component> owner;

  [[nodiscard]] bool isFor(const Component* c) const { return c && owner.get() == c; }
};

}  // namespace engine
