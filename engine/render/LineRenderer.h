#pragma once
// Draws a polyline through `points`, in the world or relative to its object.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> points;   // world units; local to the object when useWorldSpace is false
  bool useWorldSpace = true;  // false: points move, turn and scale with the object
  float width = 0.1f;         // world units
  Color color;                // 0..1 per channel

  static void describe(TypeBuilder<LineRenderer>& t);
  using Component::describe;

  [[nodiscard]] int positionCount() const { return static_cast<int>(points.size()); }
  /// Grows (new points at the origin) or shrinks the point list.
  void setPositionCount(int count);
  /// A missing index ends the current callback, as any missing list entry does.
  void setPosition(int index, Vec3 point);
  [[nodiscard]] Vec3 getPosition(int index) const;

  void emit(DrawList& out) override;
};

}  // namespace engine
