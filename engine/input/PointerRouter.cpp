/*
 * Follows one press from down to release. A down picks the top collider and remembers it with its
 * object in collider_ and object_; later frames send drags and the release to that pair without
 * picking again. Clearing the pair is what ends a drag.
 */
#include "engine/input/PointerRouter.h"

#include <vector>

#include "engine/core/Context.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Collider* PointerRouter::topmostAt(Vec2 worldPoint) {
  Collider* best = nullptr;
  long long bestOrder = 0;
  for (Collider* c : physics_.overlapPoint(worldPoint)) {
    long long order = render_.pickOrder(c->object());
    // overlapPoint lists by creation order, so a later collider wins a tie.
    if (!best || order >= bestOrder) {
      best = c;
      bestOrder = order;
    }
  }
  return best;
}

SceneObject* PointerRouter::objectAt(Vec2 screen) {
  Collider* top = topmostAt(camera_.screenToWorld(screen));
  return top ? &top->object() : nullptr;
}

// The component list is copied first, so a handler that changes it does not disturb the loop. The
// alive check skips components that died during an earlier handler.
void PointerRouter::send(SceneObject& object, void (Component::*handler)(), const char* moment) {
  std::vector<Component*> targets;
  for (auto& c : object.components()) targets.push_back(c.get());
  for (Component* c : targets)
    if (c->alive()) context_.guard(c, moment, [&] { (c->*handler)(); });
}

void PointerRouter::end() {
  collider_.reset();
  object_.reset();
}

void PointerRouter::dispatch() {
  if (input_.pointerDown()) {
    end();
    // The pair is already cleared, so holding or releasing after a press on the interface sends
    // nothing to the scene.
    if (input_.pointerOverUi()) return;
    Vec2 world = camera_.screenToWorld(input_.pointerPosition());
    if (Collider* top = topmostAt(world)) {
      collider_ = Ref<Collider>(top);
      object_ = Ref<SceneObject>(&top->object());
      send(top->object(), &Component::onPointerDown, "onPointerDown");
    }
    // The press frame sends no drag; the first can come one frame later.
    return;
  }
  Collider* c = collider_.get();
  SceneObject* o = object_.get();
  if (!c || !o) return end();
  // The collider was destroyed, disabled or hidden meanwhile: the drag ends without a release.
  if (!c->registered() || !o->activeInHierarchy()) return end();
  if (input_.pointerHeld()) {
    send(*o, &Component::onPointerDrag, "onPointerDrag");
    return;
  }
  // Input raises pointerUp for a canceled touch as well, so a cancel also reaches onPointerUp.
  if (input_.pointerUp()) send(*o, &Component::onPointerUp, "onPointerUp");
  end();
}

}  // namespace engine
