#pragma once
// Sprite and line renderers, sorting layers, animation players and particles.
#include "engine/render/DrawList.h"

namespace engine {
class Engine;
class SceneObject;
class RenderWorld {
 public:
  explicit RenderWorld(Engine& engine) : engine_(engine) {}
  ~RenderWorld();
  /// Advances animation players and particle effects.
  void update(float scaledDt);
  /// Fills `out` with the world items of this frame (the UI system appends the canvas).
  void collect(DrawList& out);
  /// Higher is drawn later (on top): sorting layer, then order, then creation. Objects without a sprite
  /// renderer sort below every sprite. Used by pointer picking.
  [[nodiscard]] long long pickOrder(const SceneObject& object) const;

 private:
  Engine& engine_;
};
}  // namespace engine
