/*
 * Turns a list of points into one polyline item in the draw list each time it is asked to emit.
 * Points are stored as given and converted to world space only then, so a line in local space
 * follows its object without being updated.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DrawList.h"

namespace engine {

void LineRenderer::describe(TypeBuilder<LineRenderer>& t) {
  t.base<Renderer>();
  t.field("points", &LineRenderer::points);
  t.field("useWorldSpace", &LineRenderer::useWorldSpace);
  t.field("width", &LineRenderer::width);
  t.field("color", &LineRenderer::color);
}

void LineRenderer::setPositionCount(int count) {
  // A negative count empties the list; cast directly, it would become a huge size.
  points.resize(count > 0 ? static_cast<size_t>(count) : 0);
}

void LineRenderer::setPosition(int index, Vec3 point) {
  at(points, index, "line points") = point;
}

Vec3 LineRenderer::getPosition(int index) const {
  return at(points, index, "line points");
}

void LineRenderer::emit(DrawList& out) {
  // A single point makes no segment.
  if (points.size() < 2) return;
  DrawLine d;
  d.points.reserve(points.size());
  const Transform& tr = transform();
  for (Vec3 p : points) d.points.push_back(useWorldSpace ? p.xy() : tr.transformPoint(p).xy());
  d.width = width;
  d.color = color;
  out.add(std::move(d));
}

}  // namespace engine
