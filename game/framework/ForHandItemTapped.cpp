#include "game/framework/ForHandItemTapped.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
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
  engine::Input& input = engine().input();
  if (input.pointerDown()) {
    engine::Vec2 p = engine().camera().screenToWorld(input.pointerPosition());
    GameManager* gm = GameManager::Instance(context());
    if (colliderBounds(myCollider.checked("ForHandItemTapped.myCollider")).contains(p) && !gm->ForUI &&
        !gm->ForMiniGame) {
      CameraController::stop = true;
      ItemMover::stop = true;
      Interactable& item = ObjectToSwitch.checked("ForHandItemTapped.ObjectToSwitch");
      engine::SceneObject& o = item.object();
      ItemMover::selectedItem = &o;
      engine::setSortingLayer(o, ItemMover::kDragLayer, true);
      o.setParent(nullptr, true);
      o.transform().setLocalScale(item.originalScale);
      o.transform().setEulerAngles(item.originalRotation);
      o.transform().setPosition({p.x, p.y, 0});
      isTapped = true;
    }
  }
  if (input.pointerUp() && isTapped) {
    CameraController::stop = false;
    ItemMover::stop = false;
    isTapped = false;
  }
}

void ForHandItemTapped::describe(engine::TypeBuilder<ForHandItemTapped>& t) {
  t.field("ObjectToSwitch", &ForHandItemTapped::ObjectToSwitch)
      .field("isTapped", &ForHandItemTapped::isTapped);
}

}  // namespace game
