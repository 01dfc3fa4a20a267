#pragma once
// The screen-space canvas: hit testing and click dispatch.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {
class Engine;
class SceneObject;
class UiSystem {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) {}
  ~UiSystem();
  /// Pointer over the user interface, pressed buttons and clicks.
  void dispatch();
  /// Appends the canvas to a frame's draw list (after the world items).
  void collect(DrawList& out);
  /// Clicks the button on `object` as a tap would (scripts). False with `error` set when the object has
  /// no button, or it is inactive or not interactable.
  bool click(SceneObject& object, std::string& error);
  /// The centre of the object's user-interface rectangle in screen pixels, if it has one.
  [[nodiscard]] std::optional<Vec2> rectCenter(const SceneObject& object) const;

 private:
  Engine& engine_;
};
}  // namespace engine
