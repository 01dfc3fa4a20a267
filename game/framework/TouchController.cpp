#include "game/framework/TouchController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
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

engine::Ref<TouchController> TouchController::instance;
bool TouchController::IsStop = false;
std::vector<TouchLocation> TouchController::touches;

void TouchController::awake() {
  instance = this;
}

void TouchController::start() {
  SelectedItem.reset();
  onTouchMove = false;
  IsStop = false;
  stop = false;
}

int TouchController::GetHighestSortingOrder(const engine::SceneObject& object) {
  engine::SortingRange r = engine::sortingRange(object);
  return r.count == 0 ? -1 : r.highest;
}

engine::SceneObject* TouchController::gettingtheSelectedObject(engine::Vec2 world) const {
  int best = 0;
  engine::SceneObject* chosen = nullptr;
  for (engine::Collider* c : engine().physics().overlapCircle(world, kPickRadius)) {
    int order = GetHighestSortingOrder(c->object());
    if (order > best) {
      best = order;
      chosen = &c->object();
    }
  }
  return chosen;
}

void TouchController::update() {
  if (IsStop) return;
  engine::Engine& e = engine();
  const engine::Input& input = e.input();
  if (input.pointerDown()) {
    if (input.pointerOverUi() || e.ui().selected()) return;
    engine::Vec2 world = e.camera().screenToWorld(input.pointerPosition());
    engine::SceneObject* picked = gettingtheSelectedObject(world);
    SelectedItem = picked;
    if (picked) {
      stop = true;
      onTouchMove = false;
      picked->requireComponent<ActionHandler>().press();
      engine::log(std::string(kSelectedLog) + picked->name());
    } else {
      engine::log(kNothingLog);
    }
  } else if (input.pointerHeld()) {
    if (onTouchMove) return;
    if (engine::SceneObject* o = SelectedItem.get())
      if (auto* h = o->getComponent<ActionHandler>(); h && h->isDraggable) h->drag();
  } else if (input.pointerUp()) {
    if (!onTouchMove)
      if (engine::SceneObject* o = SelectedItem.get()) {
        if (auto* h = o->getComponent<ActionHandler>()) h->release();
        SelectedItem.reset();
      }
    stop = false;
    onTouchMove = false;
  }
}

void TouchController::describe(engine::TypeBuilder<TouchController>& t) {
  t.staticField("IsStop", &TouchController::IsStop);
}

}  // namespace game
