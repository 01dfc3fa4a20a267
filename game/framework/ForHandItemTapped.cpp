/*
 * Turns a press on this object's box into a drag of another object, ObjectToSwitch. update() polls
 * the primary pointer: the press claims the finger, hands the item to ItemMover and puts it, free
 * of its parent, under the finger. The lift only gives the camera back, and isTapped ties that
 * lift to a press taken here.
 */
#include "game/framework/ForHandItemTapped.h"

#include "engine/core/SceneObject.h"
#include "engine/input/PointerRouter.h"
#include "engine/render/SortingTools.h"
#include "engine/runtime/Engine.h"
#include "game/framework/CameraController.h"
#include "game/framework/ContainerContents.h"
#include "game/framework/ItemMover.h"
#include "game/state/GameManager.h"

namespace game {

void ForHandItemTapped::start() {
  myCollider = &object().requireComponent<engine::BoxCollider>();
}

void ForHandItemTapped::update() {
  const engine::PointerRouter::Primary pointer = engine().pointer().primary();
  if (pointer.down) {
    engine::Vec2 p = pointer.event.world;
    GameManager* gm = GameManager::Instance(context());
    if (colliderBounds(myCollider.checked("ForHandItemTapped.myCollider")).contains(p) && !gm->ForUI &&
        !gm->ForMiniGame) {
      // The finger is this prop's until it lifts: it lifts nothing else.
      CameraController::stop(context()) = true;
      engine().pointer().claim(pointer.event.pointerId, *this);
      Interactable& item = ObjectToSwitch.checked("ForHandItemTapped.ObjectToSwitch");
      engine::SceneObject& o = item.object();
      // With no ItemMover the item is still recorded as the selected one, so the sorting code in
      // Interactable.cpp treats it as dragged and leaves its order alone.
      if (ItemMover* mover = ItemMover::instance(context()).get())
        mover->takeOver(o, pointer.event);
      else
        ItemMover::selectedItem(context()) = &o;
      engine::setSortingLayer(o, ItemMover::kDragLayer, true);
      // Unparent before setting the scale: without a parent the local scale is the world scale, so
      // a scaled holder cannot distort the item.
      o.setParent(nullptr, true);
      item.ChildOfPAO = false;  // out of whatever area held it, as a lift takes it out
      o.transform().setLocalScale(item.originalScale);
      o.transform().setEulerAngles(item.originalRotation);
      o.transform().setPosition({p.x, p.y, 0});
      isTapped = true;
    }
  }
  // The stop flag is shared, so a lift whose press was not taken here must not clear it.
  if (pointer.up && isTapped) {
    CameraController::stop(context()) = false;
    isTapped = false;
  }
}

void ForHandItemTapped::describe(engine::TypeBuilder<ForHandItemTapped>& t) {
  t.field("ObjectToSwitch", &ForHandItemTapped::ObjectToSwitch)
      .field("isTapped", &ForHandItemTapped::isTapped);
}

}  // namespace game
