/*
 * Pins the line's first point once in start() and moves its second point to EndingPoint on every
 * update.
 */
#include "game/framework/LineDraw.h"

#include "engine/core/SceneObject.h"

namespace game {

void LineDraw::start() {
  engine::LineRenderer& l = line.checked("LineDraw.line");
  // update() writes index 1, so two points must exist; a longer line keeps its count.
  if (l.positionCount() < 2) l.setPositionCount(2);
  l.setPosition(0, StartingPoint.checked("LineDraw.StartingPoint").transform().position());
}

void LineDraw::update() {
  line.checked("LineDraw.line")
      .setPosition(1, EndingPoint.checked("LineDraw.EndingPoint").transform().position());
}

void LineDraw::describe(engine::TypeBuilder<LineDraw>& t) {
  t.field("line", &LineDraw::line)
      .field("StartingPoint", &LineDraw::StartingPoint)
      .field("EndingPoint", &LineDraw::EndingPoint);
}

}  // namespace game
