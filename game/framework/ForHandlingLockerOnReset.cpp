/*
 * Polls its object's child count and, when it goes from none to some, sets the first child's
 * isAllowToDrag from the locker's state.
 */
#include "game/framework/ForHandlingLockerOnReset.h"

#include "engine/core/SceneObject.h"
#include "game/framework/Interactable.h"

namespace game {

void ForHandlingLockerOnReset::update() {
  const int children = object().childCount();
  if (!hasChild && children > 0) {
    hasChild = true;
    // Written once per arrival: until the point empties again, hasChild keeps later locker changes
    // from being copied here.
    object().child(0).requireComponent<Interactable>().isAllowToDrag =
        myLocker.checked("ForHandlingLockerOnReset.myLocker").CurrentState() != lockerState::close;
  } else if (hasChild && children == 0) {
    hasChild = false;
  }
}

void ForHandlingLockerOnReset::describe(engine::TypeBuilder<ForHandlingLockerOnReset>& t) {
  t.field("myLocker", &ForHandlingLockerOnReset::myLocker)
      .field("hasChild", &ForHandlingLockerOnReset::hasChild);
}

}  // namespace game
