/*
 * Polls the anchor's children every frame and touches the collider only when occupancy changes,
 * with hasChild holding the last state acted on.
 */
#include "game/gadgets/HandlingBedIssue.h"

#include "engine/physics/BoxCollider.h"

namespace game {

void HandlingBedIssue::update() {
  const bool occupied = !myChild->children().empty();
  if (!occupied && hasChild) {
    hasChild = false;
    object().requireComponent<engine::BoxCollider>().setEnabled(true);
  } else if (occupied && !hasChild) {
    // hasChild starts false, so a bed already occupied at load loses its collider on the first
    // update.
    hasChild = true;
    object().requireComponent<engine::BoxCollider>().setEnabled(false);
  }
}

void HandlingBedIssue::describe(engine::TypeBuilder<HandlingBedIssue>& t) {
  t.field("myChild", &HandlingBedIssue::myChild);
}

}  // namespace game
