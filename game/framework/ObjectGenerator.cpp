/*
 * Turns a press on the dispenser into one item for the player: a fresh copy if a template is set,
 * otherwise the next item of the stock, or, once a finite stock is spent, something that came back
 * into the box. A press that passes the guards first holds the camera still. The copy and stock
 * routes then meet in handOut, which drops the item at the point or passes it to ItemMover, while
 * a returned thing is dropped directly. Releasing the press frees the camera.
 */
#include "game/framework/ObjectGenerator.h"

#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "game/framework/CameraController.h"
#include "game/framework/ContainerContents.h"
#include "game/framework/Interactable.h"
#include "game/framework/ItemMover.h"
#include "game/state/GameManager.h"

namespace game {

void ObjectGenerator::start() {
  for (auto& ref : arrayOfObjectsHolding) {
    engine::SceneObject& item = ref.checked("ObjectGenerator.arrayOfObjectsHolding");
    // Stock stays locked until onPointerDown unlocks the item it is about to hand out.
    item.requireComponent<Interactable>().isAllowToDrag = false;
    if (isObjectToHideAutoAtStart) item.setActive(false);
  }
}

// The move comes first because InteractedWith is the item's own drop handling: it has to start
// from the point, not from where the item lay.
void ObjectGenerator::dropAtPoint(engine::SceneObject& item) {
  item.transform().setPosition(
      instantiationPoint.checked("ObjectGenerator.instantiationPoint").transform().position());
  item.requireComponent<Interactable>().InteractedWith();
}

void ObjectGenerator::onPointerDown() {
  // An item already selected blocks the tap, so a second one is not handed out over it.
  if (GameManager::Instance(context())->ForUI || ItemMover::selectedItem(context())) return;
  CameraController::stop(context()) = true;
  playEffect(tappingSound);
  if (objectToGenerate) {
    const engine::Vec3 at =
        instantiationPoint.checked("ObjectGenerator.instantiationPoint").transform().position();
    // A copy the loader could not build was reported by it; the tap then hands out nothing.
    engine::SceneObject* made = engine().world().instantiate(*objectToGenerate, at);
    if (!made) return;
    auto* item = made->getComponent<Interactable>();
    if (!item) {
      // Nothing a finger could carry: the copy goes again, and the log says what the template lacks.
      engine().world().destroy(made);
      // The lines below use item without a test, so they count on this call not returning.
      engine::missing("ObjectGenerator.objectToGenerate: an Interactable on \"" + made->name() + "\"");
    }
    made->setActive(true);
    item->isAllowToDrag = true;
    handOut(*made);
    return;
  }
  const int stock = static_cast<int>(arrayOfObjectsHolding.size());
  // With three items, index 3 means the stock is spent: a finite box turns to what was returned,
  // an infinite one wraps to 0 below and hands out its first item again.
  if (currentIndexToActive >= stock && !isGenerateInfinite) {
    // Only what came back into the box (its child 0 is the box's own picture).
    if (object().childCount() < 2) return;
    // Detaching this child below moves the next returned thing into slot 1 for a later tap. This
    // route drops at the point even when isObjectPickWhenClick is set.
    engine::SceneObject& back = object().child(1);
    back.setActive(true);
    back.requireComponent<Interactable>().isAllowToDrag = true;
    back.transform().setPosition(
        instantiationPoint.checked("ObjectGenerator.instantiationPoint").transform().position());
    back.requireComponent<Interactable>().InteractedWith();
    back.setParent(nullptr, true);
    return;
  }
  if (currentIndexToActive >= stock) currentIndexToActive = 0;
  engine::SceneObject& item = arrayOfObjectsHolding.at(static_cast<size_t>(currentIndexToActive))
                                  .checked("ObjectGenerator.arrayOfObjectsHolding");
  // An item left parented here would count as returned once a finite stock is spent.
  item.setParent(nullptr, true);
  item.setActive(true);
  item.requireComponent<Interactable>().isAllowToDrag = true;
  handOut(item);
  ++currentIndexToActive;
}

void ObjectGenerator::handOut(engine::SceneObject& item) {
  // Handed out from wherever it was left (a plate, a hand), it no longer sits in an area.
  item.requireComponent<Interactable>().ChildOfPAO = false;
  if (isObjectPickWhenClick) {
    const engine::PointerEvent finger = engine().pointer().current();
    item.transform().setPosition({finger.world.x, finger.world.y, 0});
    engine().physics().syncTransforms();  // the press looks for the item where it now is
    // The press that tapped the box also starts the drag, so the finger need not lift first.
    ItemMover::instance(context()).checked("ItemMover.instance").OnTouchBegin(finger);
  } else {
    dropAtPoint(item);
  }
}

// Also covers taps that handed out nothing, which is why the early returns in onPointerDown leave
// the camera stopped.
void ObjectGenerator::onPointerUp() {
  if (!GameManager::Instance(context())->ForUI) CameraController::stop(context()) = false;
}

void ObjectGenerator::describe(engine::TypeBuilder<ObjectGenerator>& t) {
  t.field("arrayOfObjectsHolding", &ObjectGenerator::arrayOfObjectsHolding)
      .field("isObjectToHideAutoAtStart", &ObjectGenerator::isObjectToHideAutoAtStart)
      .field("currentIndexToActive", &ObjectGenerator::currentIndexToActive)
      .field("instantiationPoint", &ObjectGenerator::instantiationPoint)
      .field("isGenerateInfinite", &ObjectGenerator::isGenerateInfinite)
      .field("isObjectPickWhenClick", &ObjectGenerator::isObjectPickWhenClick)
      .field("tappingSound", &ObjectGenerator::tappingSound)
      .field("objectToGenerate", &ObjectGenerator::objectToGenerate);
}

}  // namespace game
