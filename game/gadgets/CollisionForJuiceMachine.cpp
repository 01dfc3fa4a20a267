/*
 * Trigger events from glasses under the spout run the juicer: entering sets the juice picture and
 * starts the flow, staying moves juice from the machine to the glass, and leaving or disabling
 * stops it. under_ lists the glass colliders now inside, so that the flow ends with the last one.
 */
#include "game/gadgets/CollisionForJuiceMachine.h"

#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/gadgets/FillingGlass.h"
#include "game/gadgets/JuicerMachine.h"

namespace game {

namespace {

/// The glass a collider tagged "Glass" belongs to.
FillingGlass* glassOf(engine::Collider& other) {
  if (!other.object().compareTag(CollisionForJuiceMachine::kGlassTag)) return nullptr;
  // The collider may sit on a child of the glass, so the search climbs through the parents and
  // takes the nearest FillingGlass.
  for (engine::SceneObject* o = &other.object(); o; o = o->parent())
    if (auto* glass = o->getComponent<FillingGlass>()) return glass;
  engine::missing("a collider tagged \"Glass\" on \"" + other.object().name() + "\" has no FillingGlass");
}

}  // namespace

void CollisionForJuiceMachine::onTriggerEnter(engine::Collider& other) {
  FillingGlass* glass = glassOf(other);
  if (!glass) return;
  // Removing the collider before adding it keeps it in the list once, and dead references are
  // dropped on the way.
  std::erase_if(under_, [&](const engine::Ref<engine::Collider>& c) { return !c || c.get() == &other; });
  under_.emplace_back(&other);
  // The collider is already recorded by now, so its exit is tracked even when nothing is poured.
  if (!object().activeInHierarchy() || JM->isEmpty || glass->isFilled) return;
  glass->MyFillingLayer->sprite =
      engine::at(JM->juiceGlassLayerImages, JM->setLayer, "JuicerMachine.juiceGlassLayerImages");
  JM->StartFilling();
}

void CollisionForJuiceMachine::onTriggerStay(engine::Collider& other) {
  FillingGlass* glass = glassOf(other);
  if (!glass) return;
  if (JM->isEmpty || glass->isFilled) {
    JM->StopFilling();
    return;
  }
  // Both calls run once per stay event, so the glass fills in step with the machine emptying.
  glass->FillMe();
  JM->EmptyMe();
}

void CollisionForJuiceMachine::onTriggerExit(engine::Collider& other) {
  if (!glassOf(other)) return;
  std::erase_if(under_, [&](const engine::Ref<engine::Collider>& c) { return !c || c.get() == &other; });
  // With two glass colliders inside, the first to leave changes nothing.
  if (under_.empty()) JM->StopFilling();
}

void CollisionForJuiceMachine::onDisable() {
  if (under_.empty()) return;
  under_.clear();
  // The machine may already be gone when this component is disabled, so the reference is tested
  // first.
  if (JuicerMachine* jm = JM.get()) jm->StopFilling();
}

void CollisionForJuiceMachine::describe(engine::TypeBuilder<CollisionForJuiceMachine>& t) {
  t.field("JM", &CollisionForJuiceMachine::JM);
}

}  // namespace game
