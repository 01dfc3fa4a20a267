/*
 * Follows the primary pointer through one press at a time: update() picks an object on the way
 * down, keeps it in SelectedItem, and calls its ActionHandler's drag() while held and release() on
 * the way up. The session's IsStop flag suspends all of this, and start() clears both the flag and
 * the selection.
 */
#include "game/framework/TouchController.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/Collider.h"
#include "engine/render/SortingTools.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiSystem.h"
#include "game/framework/ActionHandler.h"

namespace game {

namespace {
constexpr float kPickRadius = 0.1f;
constexpr const char* kSelectedLog = "Object Selected ";
constexpr const char* kNothingLog = "Nothing Selected ";
}  // namespace

void TouchController::awake() {
  instance(context()) = this;
}

void TouchController::start() {
  SelectedItem.reset();
  onTouchMove = false;
  // The flag lives in the session and outlasts this component, so one left set by an earlier scene
  // would keep the new controller idle.
  IsStop(context()) = false;
  stop = false;
}

int TouchController::GetHighestSortingOrder(const engine::SceneObject& object) {
  engine::SortingRange r = engine::sortingRange(object);
  // Without sprites the result is -1, which fails the picker's test for an order above 0, so an
  // object with nothing to draw is not picked.
  return r.count == 0 ? -1 : r.highest;
}

engine::SceneObject* TouchController::gettingtheSelectedObject(engine::Vec2 world) const {
  // Objects whose sprites all sit at order 0 or below are never picked; of the rest, the one drawn on top.
  engine::Collider* c = const_cast<TouchController*>(this)->engine().pointer().pick(
      world, kPickRadius, engine::Layers::kAll,
      [](engine::Collider& c) { return GetHighestSortingOrder(c.object()) > 0; });
  return c ? &c->object() : nullptr;
}

void TouchController::update() {
  if (IsStop(context())) return;
  engine::Engine& e = engine();
  const engine::PointerRouter::Primary pointer = e.pointer().primary();
  if (pointer.down) {
    // A press over the UI, or one made while a UI element is selected, picks nothing here.
    if (pointer.overUi || e.ui().selected()) return;
    engine::SceneObject* picked = gettingtheSelectedObject(pointer.event.world);
    // Stored even when null, so a press on empty space also drops an earlier selection.
    SelectedItem = picked;
    if (picked) {
      stop = true;
      onTouchMove = false;
      // A room holds many things the touch controller does not drive (they answer MainScript's picker):
      // picked without actions, such a thing has nothing to call.
      if (auto* h = picked->getComponent<ActionHandler>()) h->press();
      engine::log(std::string(kSelectedLog) + picked->name());
    } else {
      // Nothing else happens on a miss; the held and up branches find no object and call no
      // action.
      engine::log(kNothingLog);
    }
  } else if (pointer.held) {
    if (onTouchMove) return;
    // The branches exclude each other, so the frame of the press runs press() alone and drag() can
    // follow from a later frame. Only handlers marked isDraggable get it.
    if (engine::SceneObject* o = SelectedItem.get())
      if (auto* h = o->getComponent<ActionHandler>(); h && h->isDraggable) h->drag();
  } else if (pointer.up) {
    if (!onTouchMove)
      if (engine::SceneObject* o = SelectedItem.get()) {
        // release() runs before the selection is cleared, so an action that asks selected() still
        // gets the object.
        if (auto* h = o->getComponent<ActionHandler>()) h->release();
        SelectedItem.reset();
      }
    stop = false;
    onTouchMove = false;
  }
}

void TouchController::describe(engine::TypeBuilder<TouchController>& t) {
  t.sessionField("IsStop", &TouchController::Session::IsStop);
}

}  // namespace game
