#include "game/gadgets/GadgetSupport.h"

#include <algorithm>

#include "engine/input/PointerRouter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"

namespace game::gadgets {

engine::Vec2 pointerWorld(engine::Engine& e) {
  return e.pointer().primary().event.world;
}

bool boxContains(const engine::BoxCollider& box, engine::Vec2 p) {
  if (!box.registered()) return false;
  // The physics world knows where the box is this frame, scale and turn included.
  std::vector<engine::Collider*> under = box.engine().physics().overlapPoint(p);
  return std::find(under.begin(), under.end(), &box) != under.end();
}

}  // namespace game::gadgets
