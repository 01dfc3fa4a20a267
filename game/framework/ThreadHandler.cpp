/*
 * Pressing the object moves the line of everything tagged "Thread" in its world to the drag layer;
 * tagged objects without a line are skipped.
 */
#include "game/framework/ThreadHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "game/framework/ItemMover.h"

namespace game {

void ThreadHandler::onPointerDown() {
  for (engine::SceneObject* o : object().world().findAllWithTag(kThreadTag))
    if (auto* line = o->getComponent<engine::LineRenderer>()) line->sortingLayerName = ItemMover::kDragLayer;
}

}  // namespace game
