/*
 * Copies the world position of each listed point into a line renderer every frame, with the number
 * of points fixed in start().
 */
#include "game/framework/ThreadRenderer.h"

#include "engine/core/SceneObject.h"

namespace game {

engine::LineRenderer& ThreadRenderer::line() {
  // Looked up on first use, so line() also works for a caller that comes before start().
  if (!lineRenderer) lineRenderer = &object().requireComponent<engine::LineRenderer>();
  return *lineRenderer;
}

void ThreadRenderer::start() {
  // Overwrites any length loaded from the scene. Points appended later are not drawn, and the list
  // must not shrink below this count, because update() indexes up to it.
  length = static_cast<int>(arrayOfThreadPoints.size());
  line().setPositionCount(length);
}

void ThreadRenderer::update() {
  engine::LineRenderer& l = line();
  for (int i = 0; i < length; ++i)
    l.setPosition(i, arrayOfThreadPoints[static_cast<size_t>(i)]
                         .checked("ThreadRenderer.arrayOfThreadPoints")
                         .transform()
                         .position());
}

void ThreadRenderer::describe(engine::TypeBuilder<ThreadRenderer>& t) {
  t.field("arrayOfThreadPoints", &ThreadRenderer::arrayOfThreadPoints)
      .field("length", &ThreadRenderer::length);
}

}  // namespace game
